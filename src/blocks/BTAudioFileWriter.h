#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/audio/AudioFileType.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioStreamBasicDescription.h"

// Writes a sound's samples to an audio file, with no panel or question: the export of a sound block and the
// command line share it. Main thread only.
class BTAudioFileWriter {
public:
    // How many samples lie beyond full scale (±1), and the largest magnitude among them.
    struct Clipping {
        std::size_t count = 0;
        double peak = 0;
    };

    // The form in which the samples go to the file writer: one channel of 64-bit floats in the machine's byte
    // order at the sound's rate, as a clip holds them.
    static platform::AudioStreamBasicDescription clientFormat(double samplingRate);
    // Writes the whole sound in one call; throws platform::AudioFileError with the reason, leaving no file.
    static void write(std::span<double const> samples, double samplingRate, std::string const& path,
        platform::AudioFileType const& type, platform::AudioFormat const& format);
    // The samples that a file of the format will hold at full scale instead.
    static Clipping clippingOf(std::span<double const> samples, platform::AudioFormat const& format);
};
