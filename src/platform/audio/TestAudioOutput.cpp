/*
 * Stands in for an audio device: it installs a factory whose units open streams that a test pulls
 * by hand. The device, the factory and the streams share one State under one mutex. Starting a
 * stream makes its render function the one that pull() calls, until that stream stops or closes or
 * another starts. The condition variable announces both closed streams and released stops, so each
 * waiter checks its own condition again.
 */
#include "platform/audio/TestAudioOutput.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/AudioOutputUnit.h"

namespace platform {

// Held by shared pointers, since streams may be stopped and closed on other threads after the
// device is gone. The thread that creates it counts as the test thread.
struct TestAudioOutput::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    AudioStream::Render const* playing = nullptr;
    AudioStreamBasicDescription lastFormat;
    uint32_t openedStreamCount = 0;
    uint32_t closedStreamCount = 0;
    uint64_t unplayedWhilePlaying = 0;
    uint64_t unplayedThrownAway = 0;
    bool stopsHeld = false;
    std::thread::id testThread = std::this_thread::get_id();
    uint32_t stopsOnTestThread = 0;
};

namespace {

class TestAudioStream final : public AudioStream {
public:
    TestAudioStream(std::shared_ptr<TestAudioOutput::State> state, Render render)
        : _state(std::move(state))
        , _render(std::move(render))
    {
    }

    ~TestAudioStream() override
    {
        // The lock ends with this body, before the member that keeps the state alive is destroyed.
        std::lock_guard lock(_state->mutex);
        leaveDevice();
        ++_state->closedStreamCount;
        _state->changed.notify_all();
    }

    void start() override
    {
        std::lock_guard lock(_state->mutex);
        _state->playing = &_render;
    }

    void stop(StopMode) override
    {
        std::unique_lock lock(_state->mutex);
        if (std::this_thread::get_id() == _state->testThread)
            ++_state->stopsOnTestThread;
        else
            _state->changed.wait(lock, [&] { return !_state->stopsHeld; });
        leaveDevice();
        _stopped = true;
    }

    uint64_t unplayedFrameCount() const override
    {
        std::lock_guard lock(_state->mutex);
        return _stopped ? _state->unplayedThrownAway : _state->unplayedWhilePlaying;
    }

private:
    // The caller holds the mutex. If stream B has started since, a late stop of stream A must
    // leave B playing, hence the comparison.
    void leaveDevice()
    {
        if (_state->playing == &_render)
            _state->playing = nullptr;
    }

    std::shared_ptr<TestAudioOutput::State> _state;
    Render _render;
    bool _stopped = false; // guarded by the state's mutex
};

} // namespace

TestAudioOutput::TestAudioOutput()
    : _state(std::make_shared<State>())
{
    // The factory and the units' openers capture the state, not this object, so a unit that
    // outlives the device can still open a stream.
    AudioOutputUnit::setSystemOutputUnitFactory([state = _state] {
        return std::make_unique<AudioOutputUnit>(
            [state](AudioStreamBasicDescription const& format, AudioStream::Render render) {
                std::lock_guard lock(state->mutex);
                state->lastFormat = format;
                ++state->openedStreamCount;
                return std::make_unique<TestAudioStream>(state, std::move(render));
            });
    });
}

TestAudioOutput::~TestAudioOutput()
{
    // The factory goes first; then held stops are released, or their threads would wait for ever.
    AudioOutputUnit::setSystemOutputUnitFactory(nullptr);
    releaseStops();
}

std::optional<TestAudioOutput::Request> TestAudioOutput::pull(uint32_t frames)
{
    std::lock_guard lock(_state->mutex);
    if (!_state->playing)
        return std::nullopt;
    Request request;
    request.channels.assign(_state->lastFormat.channelsPerFrame, std::vector<double>(frames));
    std::vector<double*> channels;
    for (auto& channel : request.channels)
        channels.push_back(channel.data());
    // Rendering under the mutex is what makes a stop on another thread wait for the pull. The
    // renderer must not call back into the device or its stream, as the mutex is not recursive.
    request.suppliedFrames = (*_state->playing)(frames, channels);
    return request;
}

bool TestAudioOutput::isPlaying() const
{
    std::lock_guard lock(_state->mutex);
    return _state->playing != nullptr;
}

AudioStreamBasicDescription TestAudioOutput::lastFormat() const
{
    std::lock_guard lock(_state->mutex);
    return _state->lastFormat;
}

uint32_t TestAudioOutput::openedStreamCount() const
{
    std::lock_guard lock(_state->mutex);
    return _state->openedStreamCount;
}

uint32_t TestAudioOutput::closedStreamCount() const
{
    std::lock_guard lock(_state->mutex);
    return _state->closedStreamCount;
}

bool TestAudioOutput::waitForClosedStreams(uint32_t count) const
{
    std::unique_lock lock(_state->mutex);
    // The result is the condition's value at the end, so a count reached just at the timeout still
    // gives true.
    return _state->changed.wait_for(lock, std::chrono::seconds(10), [&] { return _state->closedStreamCount >= count; });
}

void TestAudioOutput::setUnplayedFrameCounts(uint64_t whilePlaying, uint64_t thrownAway)
{
    std::lock_guard lock(_state->mutex);
    _state->unplayedWhilePlaying = whilePlaying;
    _state->unplayedThrownAway = thrownAway;
}

void TestAudioOutput::holdStops()
{
    std::lock_guard lock(_state->mutex);
    _state->stopsHeld = true;
}

void TestAudioOutput::releaseStops()
{
    std::lock_guard lock(_state->mutex);
    _state->stopsHeld = false;
    _state->changed.notify_all();
}

uint32_t TestAudioOutput::stopsOnTestThread() const
{
    std::lock_guard lock(_state->mutex);
    return _state->stopsOnTestThread;
}

} // namespace platform
