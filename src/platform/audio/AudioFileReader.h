#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioFileType.h"
#include "platform/audio/AudioFormat.h"

namespace platform {

// Reads an audio file whole. Files come from outside: a file that the library can't read, or that holds more
// samples than asked for, is refused with an AudioFileError. Main thread only.
class AudioFileReader {
public:
    // What a file was written as; only a file without a header (the raw type) needs to be told.
    struct Layout {
        AudioFileType type;
        AudioFormat format;
        double sampleRate;
        uint32_t channelsPerFrame;
    };

    struct Contents {
        std::string typeName;
        AudioFormat format;
        double sampleRate;
        uint32_t channelsPerFrame;
        // At full scale ±1, the channels of a frame one after another.
        std::vector<double> samples;

        std::size_t frameCount() const { return channelsPerFrame ? samples.size() / channelsPerFrame : 0; }
    };

    static constexpr std::size_t defaultMaximumSamples = std::size_t(1) << 27;

    static Contents read(std::filesystem::path const& path, std::size_t maximumSamples = defaultMaximumSamples);
    static Contents read(
        std::filesystem::path const& path, Layout const& writtenAs, std::size_t maximumSamples = defaultMaximumSamples);
};

} // namespace platform
