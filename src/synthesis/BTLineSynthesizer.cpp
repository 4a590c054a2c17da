/*
 * Interpolates by sample time over count and negates the finished value, flipping both ends.
 */
#include "synthesis/BTLineSynthesizer.h"

double BTLineSynthesizer::nextSample()
{
    double const t = sampleTime();
    double const n = sampleCount();
    double const value = (_rightValue - _leftValue) * (t / n) + _leftValue;
    incrementSampleTime();
    return _negative ? -value : value;
}
