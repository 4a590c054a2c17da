#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace platform {

// A running connection to an audio device, the backend of an output unit. Opened and started on the main thread,
// then stopped and destroyed on the unit's closing thread; the two never call it at once. It calls its render
// function on an audio thread of its own.
class AudioStream {
public:
    // Audio thread: fills every channel buffer with `frames` samples; returns the frames that the source had.
    using Render = std::function<uint32_t(uint32_t frames, std::span<double* const> channels)>;
    enum class StopMode { Abort, Drain };

    virtual ~AudioStream() = default;
    virtual void start() = 0;
    // Returns when no render call runs or will run; may wait for the device. Drain lets what the device holds
    // already play out; Abort throws it away.
    virtual void stop(StopMode mode) = 0;
    // Of the frames the source supplied, those that the device has not played: until a stop, those that it holds
    // now (an abort would throw them away, less what it plays meanwhile); after an abort, those that it threw away.
    // Never waits for the device.
    virtual uint64_t unplayedFrameCount() const = 0;
};

} // namespace platform
