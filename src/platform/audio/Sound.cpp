/*
 * Keeps decoded samples in memory and renders them to a system output unit. Owning a unit is what
 * counts as playing: play() builds a fresh one, which calls renderOnInputBus() for frames, and a
 * request that can't be filled raises a signal whose handler stops the sound. The frame position
 * is atomic because both threads use it; the samples and the frame count stay as the constructor
 * left them.
 */
#include "platform/audio/Sound.h"

#include <algorithm>

#include "platform/audio/AudioFileError.h"
#include "platform/audio/AudioFileReader.h"
#include "platform/audio/AudioOutputUnit.h"
#include "platform/resources/Resources.h"
#include "platform/runloop/MainThreadSignal.h"

namespace platform {

std::shared_ptr<Sound> Sound::soundNamed(std::string const& name)
{
    auto path = Resources::pathForResource(name, "wav", "sounds");
    return path ? soundWithContentsOfFile(*path) : nullptr;
}

std::shared_ptr<Sound> Sound::soundWithContentsOfFile(std::string const& path)
{
    try {
        auto contents = AudioFileReader::read(path, maximumSampleCount);
        auto channels = contents.channelsPerFrame;
        // The negated comparison also refuses a rate that is not a number.
        if (channels < 1 || channels > 2 || !(contents.sampleRate > 0))
            return nullptr;
        return make(contents.sampleRate, channels, std::move(contents.samples));
    } catch (AudioFileError const&) {
        return nullptr;
    }
}

std::shared_ptr<Sound> Sound::make(double sampleRate, uint32_t channelCount, std::vector<double> samples)
{
    return std::make_shared<Sound>(Private {}, sampleRate, channelCount, std::move(samples));
}

// Members are initialized in the order the class declares them, so the channel count is at least 1
// before it divides. Seven samples in two channels make 3 frames, and the body cuts the samples to
// 6.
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
    // The unit was given a bare pointer to this sound, and rendering uses _ended, so the unit is
    // let go before the members are destroyed.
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
    // The sizes count one channel, since each channel has a buffer of its own: 8 bytes a frame,
    // not 16.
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
    // With 1000 frames, a request for 256 at 900 gets 100 and raises the signal. One that ends
    // exactly at 1000 is still full; the next gets 0 frames and raises it.
    if (count < frames)
        _ended->raise();
    for (std::size_t channel = 0; channel < output.size(); ++channel) {
        auto& buffer = output[channel];
        uint32_t const copied = std::min<uint32_t>(count, buffer.dataByteSize / sizeof(double));
        auto* out = static_cast<double*>(buffer.data);
        // A single channel is the source for both sides; with two, each side reads its own.
        std::size_t const source = std::min<std::size_t>(channel, _channelCount - 1);
        for (uint32_t i = 0; i < copied; ++i)
            out[i] = _samples[(std::size_t(current) + i) * _channelCount + source];
        buffer.dataByteSize = copied * sizeof(double);
    }
    _currentFrame = current + count;
    return 0;
}

} // namespace platform
