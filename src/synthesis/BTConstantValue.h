#pragma once

#include "synthesis/BTFormulaSynthesizer.h"

// The same value for every sample: the silence of an empty row, the fixed loudness and pitch of a loop.
class BTConstantValue final : public BTFormulaSynthesizer<BTConstantValue> {
public:
    BTConstantValue(double value, uint32_t sampleCount)
        : BTFormulaSynthesizer(sampleCount)
        , _value(value)
    {
    }

    double valueAt(uint32_t) const { return _value; }

protected:
    std::string_view className() const override { return "BTConstantValue"; }

private:
    double _value;
};
