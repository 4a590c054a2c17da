#include "platform/audio/RenderConnection.h"

#include <algorithm>
#include <array>
#include <thread>

#include "platform/audio/AudioOutputUnit.h"

namespace platform {

RenderConnection::RenderConnection(AudioInputRenderer& renderer, void* userInfo)
    : _renderer(renderer)
    , _userInfo(userInfo)
{
}

// Sequentially consistent counting pairs with cut(): either cut() sees this render in progress, or this render
// sees that the connection is cut.
uint32_t RenderConnection::render(uint32_t frames, std::span<double* const> channels) noexcept
{
    _rendersInProgress.fetch_add(1);
    uint32_t const supplied = _connected.load() ? renderFromRenderer(frames, channels) : silence(frames, channels);
    _rendersInProgress.fetch_sub(1);
    return supplied;
}

void RenderConnection::cut()
{
    _connected = false;
    while (_rendersInProgress.load() != 0)
        std::this_thread::yield();
}

// A device still asks for buffers while its stream stops; it would otherwise play what the buffer held before.
uint32_t RenderConnection::silence(uint32_t frames, std::span<double* const> channels) noexcept
{
    for (double* channel : channels)
        std::fill_n(channel, frames, 0.0);
    return 0;
}

uint32_t RenderConnection::renderFromRenderer(uint32_t frames, std::span<double* const> channels) noexcept
{
    constexpr size_t maximumChannelCount = AudioOutputUnit::maximumChannelCount;
    std::array<AudioBuffer, maximumChannelCount> buffers;
    auto const count = std::min<size_t>(channels.size(), maximumChannelCount);
    for (size_t i = 0; i < count; ++i)
        buffers[i] = {1, static_cast<uint32_t>(frames * sizeof(double)), channels[i]};
    uint32_t flags = 0;
    AudioTimeStamp const timeStamp {static_cast<double>(_renderedFrames)};
    _renderer.renderOnInputBus(0, timeStamp, frames, std::span(buffers.data(), count), flags, _userInfo);
    _renderedFrames += frames;

    uint32_t supplied = frames;
    for (size_t i = 0; i < channels.size(); ++i) {
        uint32_t const written = i < count ? std::min<uint32_t>(buffers[i].dataByteSize / sizeof(double), frames) : 0;
        std::fill(channels[i] + written, channels[i] + frames, 0.0);
        supplied = std::min(supplied, written);
    }
    if (supplied < frames)
        _sourceEnded = true;
    return supplied;
}

} // namespace platform
