#pragma once

#include "synthesis/BTSynthesizer.h"

// A quarter sine period joining the left and the right value, always bulging upwards before any negation: a rising
// one starts steep and flattens, a falling (or flat) one starts flat and falls ever more steeply.
class BTSineSynthesizer final : public BTSynthesizer {
public:
    BTSineSynthesizer(double leftValue, double rightValue, bool negative, uint32_t sampleCount)
        : BTSynthesizer(sampleCount)
        , _leftValue(leftValue)
        , _rightValue(rightValue)
        , _negative(negative)
    {
    }

    double nextSample() override;

protected:
    std::string_view className() const override { return "BTSineSynthesizer"; }

private:
    double _leftValue;
    double _rightValue;
    bool _negative;
};
