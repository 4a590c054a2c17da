#include "platform/audio/AudioOutputUnit.h"

#include <cassert>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "platform/audio/NullAudioStream.h"
#include "platform/audio/RenderConnection.h"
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
    // Passes a copy of `render`, so that the silent stream below can still take the original if no
    // device opens.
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
    // Non-interleaved, so a frame's size counts one channel only: 8 bytes, not 16 for stereo.
    format.bytesPerFrame = sizeof(double);
    format.channelsPerFrame = 2;
    format.bitsPerChannel = 64;
    return format;
}

bool isSupported(AudioStreamBasicDescription const& format)
{
    uint32_t const required
        = AudioStreamBasicDescription::isFloatFlag | AudioStreamBasicDescription::isNonInterleavedFlag;
    // The sampling rate isn't checked here; a backend has to cope with any value.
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
    // Cuts the connection, so the renderer may go away once the unit has been destroyed.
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
    // Read only when a stream is opened, so a change made while running takes effect at the next
    // start().
    _format = format;
}

void AudioOutputUnit::start()
{
    if (isRunning())
        return;
    assert(_initialized && _renderer);
    // New for each start: an earlier stream still being closed keeps its own cut connection, and
    // the rendered frame count begins at 0 again.
    _connection = std::make_shared<RenderConnection>(*_renderer, _userInfo);
    // The function holds the connection rather than the unit, because the stream can outlive the
    // unit.
    _stream = _openStream(_format, [connection = _connection](uint32_t frames, std::span<double* const> channels) {
        return connection->render(frames, channels);
    });
    _stream->start();
}

std::shared_ptr<UnheardFrames const> AudioOutputUnit::stop()
{
    if (!isRunning())
        return std::make_shared<UnheardFrames>(0);
    // Must come first: it waits out a render in progress, after which sourceEnded() can no longer
    // change. A renderer that gave 200 of 512 requested frames has marked the end; one that ended
    // exactly on a request's last frame is noticed only at the next request.
    _connection->cut();
    bool const sourceEnded = _connection->sourceEnded();
    _connection.reset();
    if (sourceEnded) {
        // The tail is meant to be heard, so nothing counts as unheard.
        _closer.close(std::move(_stream), AudioStream::StopMode::Drain, nullptr);
        return std::make_shared<UnheardFrames>(0);
    }
    // A first figure, taken without waiting for the device; the closer passes the count after the
    // abort to the same object, which the caller shares.
    auto unheard = std::make_shared<UnheardFrames>(_stream->unplayedFrameCount());
    _closer.close(std::move(_stream), AudioStream::StopMode::Abort, unheard);
    return unheard;
}

} // namespace platform
