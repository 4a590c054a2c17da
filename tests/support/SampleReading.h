/*
 * Drains a generator into a vector, which leaves the caller's generator exhausted; a second call
 * on it gives an empty vector.
 */
#pragma once

#include <vector>

#include "synthesis/BTSynthesizable.h"

// Every sample a generator has left, in order.
inline std::vector<double> readAll(BTSynthesizer& synthesizer)
{
    std::vector<double> samples;
    while (!synthesizer.isExhausted())
        samples.push_back(synthesizer.nextSample());
    return samples;
}

inline std::vector<double> readAll(BTSynthesizable const& synthesizable, uint32_t sampleCount)
{
    return readAll(*synthesizable.synthesizerWithSampleCount(sampleCount));
}
