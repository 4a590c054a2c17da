/*
 * Picks the audio file type and sample format for an output file, and lists the possible ones.
 * choose() takes the type from the given name or else from the path's extension, then looks for
 * the format within that type only. Names that match nothing raise UsageError.
 */
#include "app/SoundFileChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/CommandError.h"
#include "blocks/BTSoundBlock.h"

namespace app {

namespace {

std::string lowercase(std::string text)
{
    // tolower is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// wanted must already be in lower case; the extensions are compared as they stand.
bool names(platform::AudioFileType const& type, std::string const& wanted)
{
    auto const& extensions = type.extensions();
    return lowercase(type.name()) == wanted
        || std::find(extensions.begin(), extensions.end(), wanted) != extensions.end();
}

// what is the wording for the error, so that it can speak of a given name or of an extension.
platform::AudioFileType typeNamed(std::string const& name, std::string const& what)
{
    auto const wanted = lowercase(name);
    for (auto const& type : platform::AudioFileType::encodableFileTypes())
        if (names(type, wanted))
            return type;
    throw UsageError(what + " is no audio file type that can be written here (see brimtone render --list-types)");
}

platform::AudioFormat formatNamed(platform::AudioFileType const& type, std::string const& name)
{
    for (auto const& format : type.encodableFormats())
        if (lowercase(format.name()) == lowercase(name))
            return format;
    throw UsageError("the type " + type.name() + " has no format \"" + name + "\" (see brimtone render --list-types)");
}

} // namespace

SoundFileChoice SoundFileChoice::choose(
    std::string const& path, std::optional<std::string> const& typeName, std::optional<std::string> const& formatName)
{
    auto extension = std::filesystem::path(path).extension().string();
    // extension() includes the dot: "a.wav" gives ".wav", "a" gives nothing and "a." gives just
    // ".", so fewer than two characters name no type. With --type the extension isn't looked at.
    if (!typeName && extension.size() < 2)
        throw UsageError("the output file has no extension to tell its type: give one, or --type");
    auto const type = typeName ? typeNamed(*typeName, "\"" + *typeName + "\"")
                               : typeNamed(extension.substr(1), "the extension " + extension);
    // Without a name the best format is picked from those the type can be encoded in.
    auto const format
        = formatName ? formatNamed(type, *formatName) : BTSoundBlock::findBestFormat(type.encodableFormats());
    return {type, format};
}

// Formats are indented under their type; their names are the ones formatNamed accepts, in upper or
// lower case.
std::string SoundFileChoice::listing()
{
    std::string text;
    for (auto const& type : platform::AudioFileType::encodableFileTypes()) {
        text += type.nameAndExtensions() + "\n";
        for (auto const& format : type.encodableFormats())
            text += "    " + format.name() + "\n";
    }
    return text;
}

} // namespace app
