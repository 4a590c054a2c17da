/*
 * Steps along the quarter sine with the same formula as valueAt(), so both must change together;
 * rising from 0 to 1 over 4 samples, time 2 gives about 0.707.
 */
#include "synthesis/BTSineSynthesizer.h"

#include <cmath>

namespace {
constexpr double halfPi = 1.5707963267948966;
}

double BTSineSynthesizer::nextSample()
{
    double const t = sampleTime();
    double const n = sampleCount();
    double const value = _rightValue > _leftValue
        ? _leftValue + (_rightValue - _leftValue) * std::sin((halfPi * t) / n)
        : _rightValue + (_leftValue - _rightValue) * std::sin((halfPi * t) / n + halfPi);
    incrementSampleTime();
    return _negative ? -value : value;
}
