/*
 * Hands a one-channel sound to the platform's audio file in a single write and, separately,
 * measures which samples exceed what the chosen format can hold. The two paths share no state, so
 * neither depends on the other having run.
 */
#include "blocks/BTAudioFileWriter.h"

#include <bit>
#include <cmath>

#include "platform/audio/AudioFile.h"

using platform::AudioStreamBasicDescription;

AudioStreamBasicDescription BTAudioFileWriter::clientFormat(double samplingRate)
{
    bool const bigEndian = std::endian::native == std::endian::big;
    AudioStreamBasicDescription description;
    description.sampleRate = samplingRate;
    description.formatID = AudioStreamBasicDescription::linearPCMFormat;
    // 41 on a little-endian machine, 43 on a big-endian one.
    description.formatFlags = AudioStreamBasicDescription::isFloatFlag | AudioStreamBasicDescription::isPackedFlag
        | AudioStreamBasicDescription::isNonInterleavedFlag
        | (bigEndian ? AudioStreamBasicDescription::isBigEndianFlag : 0);
    // The sizes must agree: 64 bits are 8 bytes, and with one channel and one frame per packet,
    // frame and packet are 8 too.
    description.bytesPerPacket = 8;
    description.framesPerPacket = 1;
    description.bytesPerFrame = 8;
    description.channelsPerFrame = 1;
    description.bitsPerChannel = 64;
    return description;
}

void BTAudioFileWriter::write(std::span<double const> samples, double samplingRate, std::string const& path,
    platform::AudioFileType const& type, platform::AudioFormat const& format)
{
    auto const buffer = platform::AudioFile::bufferWithSamples(samples);
    platform::AudioFile file(path, type, format);
    file.setClientFormat(platform::AudioFormat::formatWithCoreFormat(clientFormat(samplingRate)));
    // One buffer for the one channel, so the sample count is also the frame count.
    file.write({&buffer, 1}, uint32_t(samples.size()));
    file.finish();
}

BTAudioFileWriter::Clipping BTAudioFileWriter::clippingOf(
    std::span<double const> samples, platform::AudioFormat const& format)
{
    Clipping clipping;
    if (format.keepsSamplesBeyondFullScale())
        return clipping;
    for (double sample : samples) {
        double const magnitude = std::abs(sample);
        // Exactly ±1 still fits, and NaN compares false: 0.5, -1.0, -1.5, 1.2 give count 2 and
        // peak 1.5.
        if (magnitude > 1.0) {
            ++clipping.count;
            clipping.peak = std::max(clipping.peak, magnitude);
        }
    }
    return clipping;
}
