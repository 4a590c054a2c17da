#include "synthesis/BTFade.h"

BTFade::BTFade(BTSynthesizable const& synthesizable, double leftValue, double rightValue, uint32_t sampleCount)
    : BTSynthesizer(sampleCount)
    , _synthesizer(requireSynthesizer(synthesizable, sampleCount))
    , _leftValue(leftValue)
    , _rightValue(rightValue)
{
}

double BTFade::nextSample()
{
    double const inner = _synthesizer->nextSample();
    double const t = sampleTime();
    double const n = sampleCount();
    double const gain = ((_rightValue - _leftValue) * t) / n + _leftValue;
    incrementSampleTime();
    return gain * inner;
}
