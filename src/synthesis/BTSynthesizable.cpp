/*
 * Asks for a generator and turns a null one into std::logic_error, so callers can use the result
 * unchecked.
 */
#include "synthesis/BTSynthesizable.h"

#include <stdexcept>

std::unique_ptr<BTSynthesizer> requireSynthesizer(BTSynthesizable const& synthesizable, uint32_t sampleCount)
{
    auto synthesizer = synthesizable.synthesizerWithSampleCount(sampleCount);
    if (!synthesizer)
        throw std::logic_error("a piece that makes no sound was asked for samples");
    return synthesizer;
}
