#pragma once

#include "synthesis/BTSynthesizer.h"

// The same value for every sample: the silence of an empty row, the fixed loudness and pitch of a loop.
class BTConstantValue final : public BTSynthesizer {
public:
    BTConstantValue(double value, uint32_t sampleCount)
        : BTSynthesizer(sampleCount)
        , _value(value)
    {
    }

    double nextSample() override;

protected:
    std::string_view className() const override { return "BTConstantValue"; }

private:
    double _value;
};
