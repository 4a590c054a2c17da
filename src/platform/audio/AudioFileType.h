#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioFormat.h"

namespace platform {

// A kind of audio file that can be written: its name, its file-name extensions (the first one preferred) and the
// sample formats it can hold. A value; main thread only.
class AudioFileType {
public:
    static constexpr uint32_t waveTypeID = fourCharCode("WAVE");

    // The types that really can be written on this machine, in the file library's order. Found out once, by
    // writing a short sound in every format the library claims for every type and reading it back: a format
    // that fails or reads back wrong is left out, and so is a type with no format left.
    static std::vector<AudioFileType> const& encodableFileTypes();
    // The encodable type of that code; none when it can't be written here.
    static std::optional<AudioFileType> encodableFileType(uint32_t typeID);

    // A four-character code that names the type for good ("WAVE", "AIFF", "caff", "flac" ...).
    uint32_t typeID() const { return _typeID; }
    std::string const& name() const { return _name; }
    std::vector<std::string> const& extensions() const { return _extensions; }
    // In the library's order.
    std::vector<AudioFormat> const& encodableFormats() const { return _formats; }

    // The title of a menu item for the type: "WAVE    [wav ,wave]".
    std::string nameAndExtensions() const;
    // The same kind of file under another name, offering only the given formats.
    AudioFileType withName(std::string name, std::vector<AudioFormat> formats) const;

    bool operator==(AudioFileType const& other) const
    {
        return _major == other._major && _name == other._name && _formats == other._formats;
    }

private:
    friend class SndfileFormats;
    AudioFileType() = default;

    int _major = 0; // the file library's code of the type
    uint32_t _typeID = 0;
    std::string _name;
    std::vector<std::string> _extensions;
    std::vector<AudioFormat> _formats;
};

} // namespace platform
