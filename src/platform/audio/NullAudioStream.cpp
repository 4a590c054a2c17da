#include "platform/audio/NullAudioStream.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace platform {

NullAudioStream::NullAudioStream(AudioStreamBasicDescription const& format, Render render)
    : _render(std::move(render))
    , _channelCount(format.channelsPerFrame)
    // A rate read from a file may be anything; below one frame a second the request period would not fit the clock.
    , _sampleRate(std::isfinite(format.sampleRate) && format.sampleRate >= 1.0 ? format.sampleRate : 44100.0)
{
}

NullAudioStream::~NullAudioStream()
{
    stop(StopMode::Abort);
}

void NullAudioStream::start()
{
    if (_thread.joinable())
        return;
    _running = true;
    _thread = std::thread([this] { run(); });
}

void NullAudioStream::stop(StopMode)
{
    if (!_thread.joinable())
        return;
    {
        std::lock_guard lock(_mutex);
        _running = false;
    }
    _wake.notify_all();
    _thread.join();
}

// Renders one request per request's duration, on a schedule kept against the steady clock so that it doesn't drift.
void NullAudioStream::run()
{
    std::vector<double> samples(size_t(framesPerRequest) * _channelCount);
    std::vector<double*> channels;
    for (uint32_t channel = 0; channel < _channelCount; ++channel)
        channels.push_back(samples.data() + size_t(channel) * framesPerRequest);
    auto const period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(framesPerRequest / _sampleRate));
    auto due = std::chrono::steady_clock::now();
    while (true) {
        {
            std::unique_lock lock(_mutex);
            if (_wake.wait_until(lock, due, [this] { return !_running; }))
                return;
        }
        _render(framesPerRequest, channels);
        due += period;
    }
}

} // namespace platform
