/*
 * Gives generators their base behaviour: fill() loops over the virtual nextSample(), so a kind
 * that overrides only that still fills correctly, and samplesAt() throws unless overridden.
 */
#include "synthesis/BTSynthesizer.h"

#include <stdexcept>

void BTSynthesizer::fill(double* out, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        out[i] = nextSample();
}

void BTSynthesizer::samplesAt(BTSampleTimes, double*, uint32_t) const
{
    throw std::logic_error("samples out of order were asked of " + description() + ", which is not a closed form");
}

std::string BTSynthesizer::description() const
{
    return "<" + std::string(className()) + " sample:" + std::to_string(sampleTime()) + " in "
        + std::to_string(sampleCount()) + ">";
}
