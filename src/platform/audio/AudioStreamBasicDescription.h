#pragma once

#include <cstdint>

namespace platform {

// The layout of a stream of linear samples, with the field meanings and flag values of the classic audio stream
// description, so that what a caller sets reads the same as on the platform the program came from.
struct AudioStreamBasicDescription {
    double sampleRate = 44100.0;
    uint32_t formatID = 0;
    uint32_t formatFlags = 0;
    uint32_t bytesPerPacket = 0;
    uint32_t framesPerPacket = 0;
    uint32_t bytesPerFrame = 0;
    uint32_t channelsPerFrame = 0;
    uint32_t bitsPerChannel = 0;

    static constexpr uint32_t linearPCMFormat = 0x6C70636D; // 'lpcm'
    static constexpr uint32_t isFloatFlag = 1u << 0;
    static constexpr uint32_t isBigEndianFlag = 1u << 1;
    static constexpr uint32_t isSignedIntegerFlag = 1u << 2;
    static constexpr uint32_t isPackedFlag = 1u << 3;
    static constexpr uint32_t isNonInterleavedFlag = 1u << 5;

    bool operator==(AudioStreamBasicDescription const&) const = default;
};

} // namespace platform
