#pragma once

#include <cmath>

#include "synthesis/BTFormulaSynthesizer.h"

// A quarter sine period joining the left and the right value, always bulging upwards before any negation: a rising
// one starts steep and flattens, a falling (or flat) one starts flat and falls ever more steeply.
class BTSineSynthesizer final : public BTFormulaSynthesizer<BTSineSynthesizer> {
public:
    BTSineSynthesizer(double leftValue, double rightValue, bool negative, uint32_t sampleCount)
        : BTFormulaSynthesizer(sampleCount)
        , _leftValue(leftValue)
        , _rightValue(rightValue)
        , _negative(negative)
    {
    }

    double valueAt(uint32_t time) const
    {
        constexpr double halfPi = 1.5707963267948966;
        double const t = time;
        double const n = sampleCount();
        double const value = _rightValue > _leftValue
            ? _leftValue + (_rightValue - _leftValue) * std::sin((halfPi * t) / n)
            : _rightValue + (_leftValue - _rightValue) * std::sin((halfPi * t) / n + halfPi);
        return _negative ? -value : value;
    }

protected:
    std::string_view className() const override { return "BTSineSynthesizer"; }

private:
    double _leftValue;
    double _rightValue;
    bool _negative;
};
