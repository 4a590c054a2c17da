#pragma once

#include <cstdint>
#include <span>

namespace platform {

struct AudioTimeStamp {
    double sampleTime = 0.0; // frames rendered by the unit before this request
};

// One channel's output buffer of a render request. On entry dataByteSize is the buffer's capacity; the renderer
// sets it to the bytes it wrote.
struct AudioBuffer {
    uint32_t channelCount = 1;
    uint32_t dataByteSize = 0;
    void* data = nullptr;
};

// What an output unit asks for its audio. Called on the unit's audio thread: copy and count, nothing else.
class AudioInputRenderer {
public:
    virtual ~AudioInputRenderer() = default;

    // Fills each buffer with up to `frames` samples; returns 0 for success.
    virtual int32_t renderOnInputBus(uint32_t bus, AudioTimeStamp const& timeStamp, uint32_t frames,
        std::span<AudioBuffer> output, uint32_t& flags, void* userInfo) noexcept = 0;
};

} // namespace platform
