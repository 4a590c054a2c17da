#include "platform/audio/RtAudioStream.h"

#include <RtAudio.h>
#include <algorithm>
#include <alsa/error.h>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

#include "platform/audio/AudioOutputUnit.h"

namespace platform {

namespace {

// The server holds no more than this of what it was handed. Unbounded, it keeps about 0.2 s, which a stop throws
// away unheard; 30 ms starve it on a busy machine, while 40 to 60 ms hold. Four requests fill it.
constexpr double bufferedSeconds = 0.05;
constexpr unsigned int requestsPerBuffer = 4;

unsigned int framesPerRequest(double sampleRate)
{
    return std::max(16u, static_cast<unsigned int>(std::lround(sampleRate * bufferedSeconds / requestsPerBuffer)));
}

// The steady clock in seconds; the audio thread may read it, as it takes no lock.
double secondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Without an error callback RtAudio throws on its own thread when the server goes away, which ends the process.
void ignoreError(RtAudioError::Type, std::string const&) { }

void ignoreAlsaMessage(char const*, int, char const*, int, char const*, ...) { }

// ALSA prints its own lines about missing cards while devices are probed; the output unit says it once itself.
void silenceAlsaMessages()
{
    static std::once_flag silenced;
    std::call_once(silenced, [] { snd_lib_error_set_handler(&ignoreAlsaMessage); });
}

bool isCompiled(RtAudio::Api api)
{
    std::vector<RtAudio::Api> apis;
    RtAudio::getCompiledApi(apis);
    return std::find(apis.begin(), apis.end(), api) != apis.end();
}

// The default output if it has the channels, else the first device that has them. The default device may be a
// monitor without outputs.
std::optional<unsigned int> outputDevice(RtAudio& rtAudio, uint32_t channelCount)
{
    std::optional<unsigned int> first;
    for (unsigned int device = 0; device < rtAudio.getDeviceCount(); ++device) {
        auto const info = rtAudio.getDeviceInfo(device);
        if (!info.probed || info.outputChannels < channelCount)
            continue;
        if (info.isDefaultOutput)
            return device;
        if (!first)
            first = device;
    }
    return first;
}

} // namespace

std::unique_ptr<RtAudioStream> RtAudioStream::open(AudioStreamBasicDescription const& format, Render render)
{
    // Devices take whole rates; one that doesn't fit (or isn't a number) opens no device.
    if (!(format.sampleRate >= 1.0 && format.sampleRate <= std::numeric_limits<unsigned int>::max()))
        return nullptr;
    std::unique_ptr<RtAudioStream> stream(new RtAudioStream(std::move(render), format));
    silenceAlsaMessages();
    for (auto api : {RtAudio::LINUX_PULSE, RtAudio::LINUX_ALSA}) {
        if (isCompiled(api) && stream->openWithApi(api, format))
            return stream;
    }
    return nullptr;
}

RtAudioStream::RtAudioStream(Render render, AudioStreamBasicDescription const& format)
    : _render(std::move(render))
    , _channelCount(format.channelsPerFrame)
    , _unplayed(format.sampleRate)
{
}

RtAudioStream::~RtAudioStream()
{
    if (!_rtAudio)
        return;
    try {
        if (_rtAudio->isStreamOpen())
            _rtAudio->closeStream();
    } catch (RtAudioError const&) {
    }
}

bool RtAudioStream::openWithApi(int api, AudioStreamBasicDescription const& format)
{
    try {
        auto rtAudio = std::make_unique<RtAudio>(static_cast<RtAudio::Api>(api));
        rtAudio->showWarnings(false);
        auto const device = outputDevice(*rtAudio, _channelCount);
        if (!device)
            return false;
        RtAudio::StreamParameters parameters;
        parameters.deviceId = *device;
        parameters.nChannels = _channelCount;
        RtAudio::StreamOptions options;
        options.flags = RTAUDIO_NONINTERLEAVED;
        options.numberOfBuffers = requestsPerBuffer;
        options.streamName = "Brim Tone";
        unsigned int frames = framesPerRequest(format.sampleRate);
        rtAudio->openStream(&parameters, nullptr, RTAUDIO_FLOAT64, static_cast<unsigned int>(format.sampleRate),
            &frames, &RtAudioStream::renderCallback, this, &options, &ignoreError);
        if (!rtAudio->isStreamOpen())
            return false;
        _rtAudio = std::move(rtAudio);
        return true;
    } catch (RtAudioError const&) {
        return false;
    }
}

void RtAudioStream::start()
{
    try {
        _rtAudio->startStream();
    } catch (RtAudioError const&) {
    }
}

void RtAudioStream::stop(StopMode mode)
{
    try {
        if (_rtAudio->isStreamRunning()) {
            if (mode == StopMode::Drain)
                _rtAudio->stopStream();
            else
                _rtAudio->abortStream();
        }
    } catch (RtAudioError const&) {
    }
    _unplayed.noteStop(secondsNow());
}

// RtAudio's latency figure stays 0 on the Pulse server, so the stream judges by the clock.
uint64_t RtAudioStream::unplayedFrameCount() const
{
    return _unplayed.unplayedFrames(secondsNow());
}

// Audio thread. The non-interleaved buffer is one block: all of channel 0's frames, then channel 1's.
int RtAudioStream::renderCallback(void* output, void*, unsigned int frames, double, unsigned int, void* context)
{
    auto& stream = *static_cast<RtAudioStream*>(context);
    stream._unplayed.noteRequest(secondsNow());
    std::array<double*, AudioOutputUnit::maximumChannelCount> channels {};
    for (uint32_t channel = 0; channel < stream._channelCount; ++channel)
        channels[channel] = static_cast<double*>(output) + size_t(channel) * frames;
    stream._unplayed.noteHandedOver(stream._render(frames, std::span(channels.data(), stream._channelCount)));
    return 0;
}

} // namespace platform
