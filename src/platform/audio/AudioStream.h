#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace platform {

// A running connection to an audio device, the backend of an output unit. Created, started, stopped and destroyed
// on the main thread; it calls its render function on an audio thread of its own.
class AudioStream {
public:
    // Audio thread: fills every channel buffer with `frames` samples; returns the frames that the source had.
    using Render = std::function<uint32_t(uint32_t frames, std::span<double* const> channels)>;
    enum class StopMode { Abort, Drain };

    virtual ~AudioStream() = default;
    virtual void start() = 0;
    // Returns when no render call runs or will run. Drain lets what the device holds already play out.
    virtual void stop(StopMode mode) = 0;
};

} // namespace platform
