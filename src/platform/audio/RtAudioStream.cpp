#include "platform/audio/RtAudioStream.h"

#include <RtAudio.h>
#include <alsa/error.h>
#include <array>
#include <limits>
#include <mutex>
#include <optional>

#include "platform/audio/AudioOutputUnit.h"

namespace platform {

namespace {

constexpr unsigned int framesPerRequest = 512;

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
    std::unique_ptr<RtAudioStream> stream(new RtAudioStream(std::move(render), format.channelsPerFrame));
    silenceAlsaMessages();
    for (auto api : {RtAudio::LINUX_PULSE, RtAudio::LINUX_ALSA}) {
        if (isCompiled(api) && stream->openWithApi(api, format))
            return stream;
    }
    return nullptr;
}

RtAudioStream::RtAudioStream(Render render, uint32_t channelCount)
    : _render(std::move(render))
    , _channelCount(channelCount)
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
        options.streamName = "Brim Tone";
        unsigned int frames = framesPerRequest;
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
        if (!_rtAudio->isStreamRunning())
            return;
        if (mode == StopMode::Drain)
            _rtAudio->stopStream();
        else
            _rtAudio->abortStream();
    } catch (RtAudioError const&) {
    }
}

// Audio thread. The non-interleaved buffer is one block: all of channel 0's frames, then channel 1's.
int RtAudioStream::renderCallback(void* output, void*, unsigned int frames, double, unsigned int, void* context)
{
    auto& stream = *static_cast<RtAudioStream*>(context);
    std::array<double*, AudioOutputUnit::maximumChannelCount> channels {};
    for (uint32_t channel = 0; channel < stream._channelCount; ++channel)
        channels[channel] = static_cast<double*>(output) + size_t(channel) * frames;
    stream._render(frames, std::span(channels.data(), stream._channelCount));
    return 0;
}

} // namespace platform
