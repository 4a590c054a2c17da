#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/audio/AudioStreamBasicDescription.h"

namespace platform {

// The number a four-character code such as "lpcm" stands for, as the classic audio interfaces write it.
constexpr uint32_t fourCharCode(std::string_view code)
{
    uint32_t value = 0;
    for (char c : code.substr(0, 4))
        value = value << 8 | uint8_t(c);
    return value;
}

// A sample format: how an audio file stores its samples, or how a program hands them to a writer. Linear PCM
// (formatID "lpcm") is described field by field; a coding has a code of its own, and its bits per channel are the
// sample size it keeps exactly (lossless codings) or 0 (lossy ones). The formats a file type offers leave the
// sampling rate, the channel count and the packet sizes open (0): the writer takes them from the samples it is
// given. A value; main thread only.
class AudioFormat {
public:
    static constexpr uint32_t linearPCM = AudioStreamBasicDescription::linearPCMFormat;

    // The format of a stream description. A linear PCM layout that a file can hold (8, 16, 24 or 32-bit integers,
    // 32 or 64-bit floats) is known as such; any other can be handed to a writer but stored in no file.
    static AudioFormat formatWithCoreFormat(AudioStreamBasicDescription const& description);

    AudioStreamBasicDescription const& coreFormat() const { return _description; }
    uint32_t formatID() const { return _description.formatID; }
    uint32_t formatFlags() const { return _description.formatFlags; }
    uint32_t bitsPerChannel() const { return _description.bitsPerChannel; }
    uint32_t bytesPerPacket() const { return _description.bytesPerPacket; }
    uint32_t framesPerPacket() const { return _description.framesPerPacket; }
    uint32_t bytesPerFrame() const { return _description.bytesPerFrame; }
    uint32_t channelsPerFrame() const { return _description.channelsPerFrame; }
    double sampleRate() const { return _description.sampleRate; }
    void setBytesPerPacket(uint32_t bytes) { _description.bytesPerPacket = bytes; }
    void setFramesPerPacket(uint32_t frames) { _description.framesPerPacket = frames; }
    void setBytesPerFrame(uint32_t bytes) { _description.bytesPerFrame = bytes; }
    void setChannelsPerFrame(uint32_t channels) { _description.channelsPerFrame = channels; }

    // The file library's name of the format ("Signed 24 bit PCM"); empty for one that no file can hold.
    std::string const& name() const { return _name; }
    bool isLinearPCM() const { return formatID() == linearPCM; }
    bool isFloat() const { return isLinearPCM() && (formatFlags() & AudioStreamBasicDescription::isFloatFlag); }
    // Whether a sample beyond full scale (±1) keeps its value in a file of this format; where it doesn't, it is
    // clamped to full scale. Measured on this machine for the formats the file types offer.
    bool keepsSamplesBeyondFullScale() const { return _keepsSamplesBeyondFullScale; }

    bool operator==(AudioFormat const& other) const
    {
        return _description == other._description && _encoding == other._encoding;
    }

private:
    friend class SndfileFormats;
    AudioFormat() = default;

    AudioStreamBasicDescription _description {0.0};
    std::string _name;
    int _encoding = 0; // the file library's code of the format; 0 for none
    bool _keepsSamplesBeyondFullScale = false;
};

} // namespace platform
