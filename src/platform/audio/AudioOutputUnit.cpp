#include "platform/audio/AudioOutputUnit.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/audio/NullAudioStream.h"
#include "platform/audio/RtAudioStream.h"

namespace platform {

namespace {

AudioOutputUnit::Factory& systemOutputUnitFactory()
{
    static AudioOutputUnit::Factory factory;
    return factory;
}

void warnOfSilentOutput()
{
    static std::once_flag warned;
    std::call_once(warned, [] { std::fputs("brimtone: no audio device could be opened; playing silently\n", stderr); });
}

std::unique_ptr<AudioStream> openDeviceOrSilentStream(
    AudioStreamBasicDescription const& format, AudioStream::Render render)
{
    if (auto stream = RtAudioStream::open(format, render))
        return stream;
    warnOfSilentOutput();
    return std::make_unique<NullAudioStream>(format, std::move(render));
}

std::unique_ptr<AudioStream> openSilentStream(AudioStreamBasicDescription const& format, AudioStream::Render render)
{
    return std::make_unique<NullAudioStream>(format, std::move(render));
}

AudioStreamBasicDescription defaultFormat()
{
    AudioStreamBasicDescription format;
    format.sampleRate = 44100.0;
    format.formatID = AudioStreamBasicDescription::linearPCMFormat;
    format.formatFlags = AudioStreamBasicDescription::isFloatFlag | AudioStreamBasicDescription::isNonInterleavedFlag;
    format.bytesPerPacket = sizeof(double);
    format.framesPerPacket = 1;
    format.bytesPerFrame = sizeof(double);
    format.channelsPerFrame = 2;
    format.bitsPerChannel = 64;
    return format;
}

bool isSupported(AudioStreamBasicDescription const& format)
{
    uint32_t const required
        = AudioStreamBasicDescription::isFloatFlag | AudioStreamBasicDescription::isNonInterleavedFlag;
    return format.formatID == AudioStreamBasicDescription::linearPCMFormat
        && (format.formatFlags & required) == required && format.bitsPerChannel == 64
        && format.bytesPerFrame == sizeof(double) && format.channelsPerFrame >= 1
        && format.channelsPerFrame <= AudioOutputUnit::maximumChannelCount;
}

} // namespace

AudioOutputUnit::AudioOutputUnit(StreamOpener openStream)
    : _openStream(std::move(openStream))
    , _format(defaultFormat())
{
}

AudioOutputUnit::~AudioOutputUnit()
{
    stop();
}

std::unique_ptr<AudioOutputUnit> AudioOutputUnit::systemOutputUnit()
{
    if (auto const& factory = systemOutputUnitFactory())
        return factory();
    return std::make_unique<AudioOutputUnit>(openDeviceOrSilentStream);
}

std::unique_ptr<AudioOutputUnit> AudioOutputUnit::nullOutputUnit()
{
    return std::make_unique<AudioOutputUnit>(openSilentStream);
}

void AudioOutputUnit::setSystemOutputUnitFactory(Factory factory)
{
    systemOutputUnitFactory() = std::move(factory);
}

void AudioOutputUnit::initialize()
{
    _initialized = true;
}

void AudioOutputUnit::uninitialize()
{
    stop();
    _initialized = false;
}

void AudioOutputUnit::setInputRenderer(AudioInputRenderer* renderer, void* userInfo)
{
    assert(!isRunning());
    _renderer = renderer;
    _userInfo = userInfo;
}

void AudioOutputUnit::setStreamFormat(AudioStreamBasicDescription const& format)
{
    if (!isSupported(format))
        throw std::invalid_argument("output units play 64-bit float, non-interleaved, one or two channels");
    _format = format;
}

void AudioOutputUnit::start()
{
    if (isRunning())
        return;
    assert(_initialized && _renderer);
    _sourceEnded = false;
    _renderedFrames = 0;
    _active = true;
    _stream = _openStream(
        _format, [this](uint32_t frames, std::span<double* const> channels) { return render(frames, channels); });
    _stream->start();
}

void AudioOutputUnit::stop()
{
    if (!isRunning())
        return;
    // Whatever the backend does, the renderer is not called once this returns.
    _active = false;
    waitForRenderToFinish();
    _stream->stop(_sourceEnded ? AudioStream::StopMode::Drain : AudioStream::StopMode::Abort);
    _stream.reset();
}

void AudioOutputUnit::waitForRenderToFinish() const
{
    while (_rendersInProgress.load() != 0)
        std::this_thread::yield();
}

// Audio thread. Sequentially consistent counting pairs with stop(): either stop() sees this render in progress,
// or this render sees that the unit is no longer active.
uint32_t AudioOutputUnit::render(uint32_t frames, std::span<double* const> channels) noexcept
{
    _rendersInProgress.fetch_add(1);
    uint32_t const supplied = _active.load() ? renderFromRenderer(frames, channels) : silence(frames, channels);
    _rendersInProgress.fetch_sub(1);
    return supplied;
}

// A stopping unit may still be asked for a buffer; the device would otherwise play what the buffer held before.
uint32_t AudioOutputUnit::silence(uint32_t frames, std::span<double* const> channels) noexcept
{
    for (double* channel : channels)
        std::fill_n(channel, frames, 0.0);
    return 0;
}

uint32_t AudioOutputUnit::renderFromRenderer(uint32_t frames, std::span<double* const> channels) noexcept
{
    std::array<AudioBuffer, maximumChannelCount> buffers;
    auto const count = std::min<size_t>(channels.size(), maximumChannelCount);
    for (size_t i = 0; i < count; ++i)
        buffers[i] = {1, static_cast<uint32_t>(frames * sizeof(double)), channels[i]};
    uint32_t flags = 0;
    AudioTimeStamp const timeStamp {static_cast<double>(_renderedFrames)};
    _renderer->renderOnInputBus(0, timeStamp, frames, std::span(buffers.data(), count), flags, _userInfo);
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
