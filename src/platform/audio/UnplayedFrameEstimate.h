#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// How many of the frames handed to a device it has not played yet, judged by the clock: the device plays at its rate
// from its first request on. Once its stream has stopped, what it had not played by then was thrown away. Times are
// in seconds of one steady clock. The audio thread notes requests; any thread may ask.
class UnplayedFrameEstimate {
public:
    explicit UnplayedFrameEstimate(double sampleRate);

    // Audio thread, when a request comes in.
    void noteRequest(double now) noexcept;
    // Audio thread: what the request was given.
    void noteHandedOver(uint32_t frames) noexcept;
    // The stream has stopped: the device plays nothing more.
    void noteStop(double now);

    uint64_t unplayedFrames(double now) const;

private:
    double _sampleRate;
    std::atomic<double> _firstRequest; // NaN until the first request
    std::atomic<uint64_t> _handedOver = 0;
    std::atomic<double> _stop; // NaN while the stream runs

    static_assert(std::atomic<double>::is_always_lock_free, "the audio thread takes no lock");
};

} // namespace platform
