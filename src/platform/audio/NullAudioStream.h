#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/AudioStream.h"
#include "platform/audio/AudioStreamBasicDescription.h"

namespace platform {

// A stream without a device: consumes samples at real-time pace on a thread of its own and discards them, so that
// playback runs its length and ends as it would on a device.
class NullAudioStream final : public AudioStream {
public:
    NullAudioStream(AudioStreamBasicDescription const& format, Render render);
    ~NullAudioStream() override;

    void start() override;
    void stop(StopMode mode) override;
    // What it is handed counts as played at once.
    uint64_t unplayedFrameCount() const override { return 0; }

    static constexpr uint32_t framesPerRequest = 512;

private:
    void run();

    Render _render;
    uint32_t _channelCount;
    double _sampleRate;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _running = false;
};

} // namespace platform
