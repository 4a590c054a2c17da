#include "synthesis/BTAudioClip.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/audio/AudioOutputUnit.h"
#include "platform/audio/UnheardFrames.h"
#include "platform/runloop/MainThreadSignal.h"

namespace {

uint32_t countOf(std::vector<double> const& samples)
{
    return static_cast<uint32_t>(std::min<size_t>(samples.size(), std::numeric_limits<uint32_t>::max()));
}

} // namespace

std::shared_ptr<BTAudioClip> BTAudioClip::make(double samplingRate, Samples samples)
{
    return std::make_shared<BTAudioClip>(Private {}, samplingRate, std::move(samples));
}

std::shared_ptr<BTAudioClip> BTAudioClip::makeWithBytes(double samplingRate, std::span<std::byte const> bytes)
{
    std::vector<double> samples(bytes.size() / sizeof(double));
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(double));
    return make(samplingRate, std::make_shared<std::vector<double> const>(std::move(samples)));
}

BTAudioClip::BTAudioClip(Private, double samplingRate, Samples samples)
    : _samplingRate(samplingRate)
    , _samples(samples ? std::move(samples) : std::make_shared<std::vector<double> const>())
    , _sampleCount(countOf(*_samples))
{
}

BTAudioClip::~BTAudioClip()
{
    // The owner stops a playing clip first; should it not, no render may reach a clip that is going away.
    if (_outputUnit)
        _outputUnit->stop();
}

std::vector<std::byte> BTAudioClip::dataBytes() const
{
    auto const* first = reinterpret_cast<std::byte const*>(_samples->data());
    return {first, first + size_t(_sampleCount) * sizeof(double)};
}

void BTAudioClip::play()
{
    if (isPlaying())
        return;
    takeBackUnheardFrames();
    setupOutputUnit();
    _outputUnit->start();
}

void BTAudioClip::stop()
{
    if (!isPlaying())
        return;
    _unheard = haltPlayback();
    tellDelegate();
}

std::shared_ptr<BTAudioClip> BTAudioClip::copy() const
{
    return make(_samplingRate, _samples);
}

void BTAudioClip::setupOutputUnit()
{
    if (_outputUnit)
        disposeOutputUnit();
    if (!_endOfPlayback)
        _endOfPlayback = std::make_unique<platform::MainThreadSignal>([this] { handleEndOfPlayback(); });
    _outputUnit = platform::AudioOutputUnit::systemOutputUnit();
    _outputUnit->initialize();
    _outputUnit->setInputRenderer(this, nullptr);
    _outputUnit->setSamplingRate(_samplingRate);
    // 64-bit float samples in two channel buffers; rate, format and flags stay as the unit reports them.
    auto format = _outputUnit->streamFormat();
    format.bytesPerPacket = sizeof(double);
    format.framesPerPacket = 1;
    format.bytesPerFrame = sizeof(double);
    format.channelsPerFrame = 2;
    format.bitsPerChannel = 64;
    _outputUnit->setStreamFormat(format);
}

void BTAudioClip::disposeOutputUnit()
{
    _outputUnit->uninitialize();
    _outputUnit.reset();
}

std::shared_ptr<platform::UnheardFrames const> BTAudioClip::haltPlayback()
{
    auto unheard = _outputUnit->stop();
    disposeOutputUnit();
    return unheard;
}

// What the device held at a stop was thrown away: play resumes where the listener stopped hearing. The count is
// the device's judgement at the stop, or its measure once the stop has gone through.
void BTAudioClip::takeBackUnheardFrames()
{
    if (!_unheard)
        return;
    uint32_t const current = _currentFrame.load();
    _currentFrame = current - static_cast<uint32_t>(std::min<uint64_t>(_unheard->count(), current));
    _unheard.reset();
}

void BTAudioClip::gotoBeginning()
{
    _currentFrame = 0;
    _unheard.reset();
}

// The end of the clip, posted by the audio thread: stop, then rewind. The delegate is told last, since it may let
// go of the clip.
void BTAudioClip::handleEndOfPlayback()
{
    bool const wasPlaying = isPlaying();
    if (wasPlaying)
        haltPlayback();
    gotoBeginning();
    if (wasPlaying)
        tellDelegate();
}

void BTAudioClip::tellDelegate()
{
    if (auto delegate = _delegate.lock())
        delegate->audioClipStopped();
}

int32_t BTAudioClip::renderOnInputBus(uint32_t, platform::AudioTimeStamp const&, uint32_t frames,
    std::span<platform::AudioBuffer> output, uint32_t&, void*) noexcept
{
    uint32_t const current = std::min(_currentFrame.load(), _sampleCount);
    uint32_t count = frames;
    if (uint64_t(current) + frames > _sampleCount) {
        count = _sampleCount - current;
        _endOfPlayback->raise();
    }
    double const* first = _samples->data() + current;
    for (auto& buffer : output) {
        uint32_t const copied = std::min<uint32_t>(count, buffer.dataByteSize / sizeof(double));
        std::copy_n(first, copied, static_cast<double*>(buffer.data));
        buffer.dataByteSize = copied * sizeof(double);
    }
    _currentFrame = current + count;
    return 0;
}
