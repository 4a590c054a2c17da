#include "platform/audio/TestAudioOutput.h"

#include <mutex>

#include "platform/audio/AudioOutputUnit.h"

namespace platform {

struct TestAudioOutput::State {
    mutable std::mutex mutex;
    AudioStream::Render const* playing = nullptr;
    AudioStreamBasicDescription lastFormat;
    uint32_t openedStreamCount = 0;
};

namespace {

class TestAudioStream final : public AudioStream {
public:
    TestAudioStream(std::shared_ptr<TestAudioOutput::State> state, Render render)
        : _state(std::move(state))
        , _render(std::move(render))
    {
    }
    ~TestAudioStream() override { stop(StopMode::Abort); }

    void start() override
    {
        std::lock_guard lock(_state->mutex);
        _state->playing = &_render;
    }

    void stop(StopMode) override
    {
        std::lock_guard lock(_state->mutex);
        if (_state->playing == &_render)
            _state->playing = nullptr;
    }

private:
    std::shared_ptr<TestAudioOutput::State> _state;
    Render _render;
};

} // namespace

TestAudioOutput::TestAudioOutput()
    : _state(std::make_shared<State>())
{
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
    AudioOutputUnit::setSystemOutputUnitFactory(nullptr);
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

} // namespace platform
