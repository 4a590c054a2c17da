#include "platform/audio/Sound.h"

#include <algorithm>
#include <optional>

#include <sndfile.h>

#include "platform/audio/AudioOutputUnit.h"
#include "platform/resources/Resources.h"
#include "platform/runloop/MainThreadSignal.h"

namespace platform {

namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// The whole file as interleaved doubles, read in pieces so that a header that lies about its length is no
// danger; nullopt when it cannot be read or holds more than the maximum.
std::optional<std::vector<double>> readSamples(SNDFILE* file, SF_INFO const& info, std::size_t maximum)
{
    constexpr sf_count_t piece = 16384;
    auto const channels = std::size_t(info.channels);
    std::vector<double> samples;
    for (sf_count_t read = piece; read == piece;) {
        auto const start = samples.size();
        if (start > maximum)
            return std::nullopt;
        samples.resize(start + std::size_t(piece) * channels);
        read = std::max<sf_count_t>(sf_readf_double(file, samples.data() + start, piece), 0);
        samples.resize(start + std::size_t(read) * channels);
    }
    if (samples.size() > maximum || sf_error(file) != SF_ERR_NO_ERROR)
        return std::nullopt;
    return samples;
}

} // namespace

std::shared_ptr<Sound> Sound::soundNamed(std::string const& name)
{
    auto path = Resources::pathForResource(name, "wav", "sounds");
    return path ? soundWithContentsOfFile(*path) : nullptr;
}

std::shared_ptr<Sound> Sound::soundWithContentsOfFile(std::string const& path)
{
    SF_INFO info {};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file || info.channels < 1 || info.channels > 2 || info.samplerate <= 0)
        return nullptr;
    auto samples = readSamples(file.get(), info, maximumSampleCount);
    return samples ? make(info.samplerate, uint32_t(info.channels), std::move(*samples)) : nullptr;
}

std::shared_ptr<Sound> Sound::make(double sampleRate, uint32_t channelCount, std::vector<double> samples)
{
    return std::make_shared<Sound>(Private {}, sampleRate, channelCount, std::move(samples));
}

Sound::Sound(Private, double sampleRate, uint32_t channelCount, std::vector<double> samples)
    : _sampleRate(sampleRate)
    , _channelCount(std::max<uint32_t>(channelCount, 1))
    , _samples(std::move(samples))
    , _frameCount(uint32_t(std::min<std::size_t>(_samples.size() / _channelCount, maximumSampleCount)))
    // A sound started again after its end was signalled goes on.
    , _ended(std::make_unique<MainThreadSignal>([this] {
        if (_currentFrame.load() >= _frameCount)
            stop();
    }))
{
    _samples.resize(std::size_t(_frameCount) * _channelCount);
}

Sound::~Sound()
{
    stop();
}

void Sound::play()
{
    stop();
    _currentFrame = 0;
    setUpOutputUnit();
    _outputUnit->start();
}

void Sound::stop()
{
    if (!_outputUnit)
        return;
    _outputUnit->stop();
    _outputUnit->uninitialize();
    _outputUnit.reset();
}

// Two channel buffers of 64-bit floats at the sound's rate; the rest as the unit reports it.
void Sound::setUpOutputUnit()
{
    _outputUnit = AudioOutputUnit::systemOutputUnit();
    _outputUnit->initialize();
    _outputUnit->setInputRenderer(this, nullptr);
    _outputUnit->setSamplingRate(_sampleRate);
    auto format = _outputUnit->streamFormat();
    format.bytesPerPacket = sizeof(double);
    format.framesPerPacket = 1;
    format.bytesPerFrame = sizeof(double);
    format.channelsPerFrame = 2;
    format.bitsPerChannel = 64;
    _outputUnit->setStreamFormat(format);
}

int32_t Sound::renderOnInputBus(
    uint32_t, AudioTimeStamp const&, uint32_t frames, std::span<AudioBuffer> output, uint32_t&, void*) noexcept
{
    uint32_t const current = std::min(_currentFrame.load(), _frameCount);
    uint32_t count = std::min(frames, _frameCount - current);
    if (count < frames)
        _ended->raise();
    for (std::size_t channel = 0; channel < output.size(); ++channel) {
        auto& buffer = output[channel];
        uint32_t const copied = std::min<uint32_t>(count, buffer.dataByteSize / sizeof(double));
        auto* out = static_cast<double*>(buffer.data);
        std::size_t const source = std::min<std::size_t>(channel, _channelCount - 1);
        for (uint32_t i = 0; i < copied; ++i)
            out[i] = _samples[(std::size_t(current) + i) * _channelCount + source];
        buffer.dataByteSize = copied * sizeof(double);
    }
    _currentFrame = current + count;
    return 0;
}

} // namespace platform
