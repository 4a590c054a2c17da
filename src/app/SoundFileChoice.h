#pragma once

#include <optional>
#include <string>

#include "platform/audio/AudioFileType.h"

namespace app {

// The audio file type and sample format that `brimtone render` writes: the type named (by its name or an
// extension, in any case) or else the one of the output file's extension, and the format named or else the
// type's best, as the save panel would choose it.
struct SoundFileChoice {
    platform::AudioFileType type;
    platform::AudioFormat format;

    // UsageError for a type or format that can't be written here.
    static SoundFileChoice choose(std::string const& path, std::optional<std::string> const& typeName,
        std::optional<std::string> const& formatName);
    // Every type that can be written, with its extensions and formats, one per line.
    static std::string listing();
};

} // namespace app
