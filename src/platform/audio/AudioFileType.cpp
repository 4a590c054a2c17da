/*
 * Serves the writable file types from one list, probed on first use and then kept, and derives
 * menu titles and renamed variants from its entries.
 */
#include "platform/audio/AudioFileType.h"

#include <algorithm>

#include "platform/audio/sndfile/SndfileProbe.h"

namespace platform {

std::vector<AudioFileType> const& AudioFileType::encodableFileTypes()
{
    static std::vector<AudioFileType> const types = probeEncodableFileTypes();
    return types;
}

std::optional<AudioFileType> AudioFileType::encodableFileType(uint32_t typeID)
{
    // Searches by reference; only the match is copied out.
    auto const& types = encodableFileTypes();
    auto found = std::find_if(types.begin(), types.end(), [&](auto const& t) { return t.typeID() == typeID; });
    if (found == types.end())
        return std::nullopt;
    return *found;
}

std::string AudioFileType::nameAndExtensions() const
{
    std::string title = _name + "    [";
    for (std::size_t i = 0; i < _extensions.size(); ++i)
        title += (i ? " ," : "") + _extensions[i];
    return title + "]";
}

// The copy keeps the library code, type ID and extensions, but equality also compares name and
// formats, so a renamed type no longer equals its source.
AudioFileType AudioFileType::withName(std::string name, std::vector<AudioFormat> formats) const
{
    AudioFileType type = *this;
    type._name = std::move(name);
    type._formats = std::move(formats);
    return type;
}

} // namespace platform
