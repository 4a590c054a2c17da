#pragma once

#include "synthesis/BTFormulaSynthesizer.h"

// A straight line from the left value towards the right value, which the run approaches but never reaches.
class BTLineSynthesizer final : public BTFormulaSynthesizer<BTLineSynthesizer> {
public:
    BTLineSynthesizer(double leftValue, double rightValue, bool negative, uint32_t sampleCount)
        : BTFormulaSynthesizer(sampleCount)
        , _leftValue(leftValue)
        , _rightValue(rightValue)
        , _negative(negative)
    {
    }

    double valueAt(uint32_t time) const
    {
        double const t = time;
        double const n = sampleCount();
        double const value = (_rightValue - _leftValue) * (t / n) + _leftValue;
        return _negative ? -value : value;
    }

protected:
    std::string_view className() const override { return "BTLineSynthesizer"; }

private:
    double _leftValue;
    double _rightValue;
    bool _negative;
};
