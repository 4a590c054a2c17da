/*
 * Multiplies an inner generator's samples by a gain that depends on the sample time alone. All
 * three ways of reading go through gainAt(), and the two sequential ones move the inner generator
 * and the fade's own time on together.
 */
#include "synthesis/BTFade.h"

BTFade::BTFade(BTSynthesizable const& synthesizable, double leftValue, double rightValue, uint32_t sampleCount)
    : BTSynthesizer(sampleCount)
    , _synthesizer(requireSynthesizer(synthesizable, sampleCount))
    , _leftValue(leftValue)
    , _rightValue(rightValue)
{
}

double BTFade::gainAt(uint32_t time) const
{
    double const t = time;
    double const n = sampleCount();
    // A fade from 1 to 0 over 4 samples has the gains 1, 0.75, 0.5 and 0.25.
    return ((_rightValue - _leftValue) * t) / n + _leftValue;
}

void BTFade::applyGains(BTSampleTimes times, double* out, uint32_t count) const
{
    times.forEach(count, [&](uint32_t i, uint32_t time) { out[i] = gainAt(time) * out[i]; });
}

// The inner sample is taken before the gain is computed.
double BTFade::nextSample()
{
    double const inner = _synthesizer->nextSample();
    double const gain = gainAt(sampleTime());
    incrementSampleTime();
    return gain * inner;
}

void BTFade::fill(double* out, uint32_t count)
{
    _synthesizer->fill(out, count);
    // The gains multiply in place, so the inner samples must already be in out, and the time may
    // advance only afterwards.
    applyGains(BTSampleTimes::from(sampleTime()), out, count);
    advanceSampleTime(count);
}

void BTFade::samplesAt(BTSampleTimes times, double* out, uint32_t count) const
{
    _synthesizer->samplesAt(times, out, count);
    applyGains(times, out, count);
}
