#include "synthesis/BTOscillator.h"

#include <cmath>
#include <vector>

#include "synthesis/BTAudioClip.h"
#include "synthesis/BTConstantValue.h"

namespace {

// Truncation toward zero to a signed 32-bit integer; out of range (and NaN) gives the integer indefinite value
// that the processor's conversion gives, so that no input is undefined.
int32_t truncateToInt32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace

BTOscillator::BTOscillator(BTSynthesizable const& waveForm, BTSynthesizable const& amplitude,
    BTSynthesizable const& frequency, double middleFrequency, double samplingRate, uint32_t sampleCount)
    : BTSynthesizer(sampleCount)
    , _amplitude(requireSynthesizer(amplitude, sampleCount))
    , _frequency(requireSynthesizer(frequency, sampleCount))
    , _middleFrequency(middleFrequency)
    , _samplingRate(samplingRate)
{
    setupWaveformTable(waveForm, sampleCount);
}

BTOscillator::BTOscillator(BTSynthesizable const& waveForm, uint32_t loopCount, uint32_t sampleCount)
    : BTSynthesizer(sampleCount)
    , _amplitude(std::make_unique<BTConstantValue>(1.0, sampleCount))
    , _frequency(std::make_unique<BTConstantValue>(0.0, sampleCount))
    , _middleFrequency(loopCount)
    , _samplingRate(sampleCount)
{
    setupWaveformTable(waveForm, sampleCount);
}

void BTOscillator::setupWaveformTable(BTSynthesizable const& waveForm, uint32_t sampleCount)
{
    auto synthesizer = requireSynthesizer(waveForm, sampleCount);
    _waveFormTable = std::make_unique_for_overwrite<double[]>(sampleCount);
    for (uint32_t i = 0; i < sampleCount; ++i)
        _waveFormTable[i] = synthesizer->nextSample();
    _tableCount = sampleCount;
}

uint32_t BTOscillator::stepForFrequency(double frequency)
{
    if (frequency != _lastFrequency) {
        double const step = ((_middleFrequency * std::pow(2.0, frequency)) * _tableCount) / _samplingRate;
        _lastFrequency = frequency;
        _lastStep = static_cast<uint32_t>(truncateToInt32(step));
    }
    return _lastStep;
}

double BTOscillator::nextSample()
{
    double const amplitude = _amplitude->nextSample();
    double const out = amplitude * _waveFormTable[_phase];
    // The phase addition is unsigned and wraps; the modulo brings it back into the table.
    _phase += stepForFrequency(_frequency->nextSample());
    if (_phase >= _tableCount)
        _phase %= _tableCount;
    // A sound's table is far larger than the caches and the phase jumps through it: fetch the next entry while
    // the loudness and pitch of the next sample are computed.
    __builtin_prefetch(&_waveFormTable[_phase]);
    incrementSampleTime();
    return out;
}

std::shared_ptr<BTAudioClip> BTOscillator::createAudioClip()
{
    std::vector<double> samples;
    samples.reserve(sampleCount());
    for (uint32_t i = 0; i < sampleCount(); ++i)
        samples.push_back(nextSample());
    return BTAudioClip::make(_samplingRate, std::make_shared<std::vector<double> const>(std::move(samples)));
}
