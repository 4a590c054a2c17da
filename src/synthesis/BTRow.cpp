/*
 * Turns a row into one generator: constant zero without pieces, since BTSynthesizerArray throws on
 * an empty list, else that array.
 */
#include "synthesis/BTRow.h"

#include "synthesis/BTConstantValue.h"
#include "synthesis/BTSynthesizerArray.h"

std::unique_ptr<BTSynthesizer> BTRow::synthesizerWithSampleCount(uint32_t sampleCount) const
{
    if (_pieces.empty())
        return std::make_unique<BTConstantValue>(0.0, sampleCount);
    return std::make_unique<BTSynthesizerArray>(_pieces, sampleCount);
}
