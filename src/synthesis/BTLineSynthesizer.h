#pragma once

#include "synthesis/BTSynthesizer.h"

// A straight line from the left value towards the right value, which the run approaches but never reaches.
class BTLineSynthesizer final : public BTSynthesizer {
public:
    BTLineSynthesizer(double leftValue, double rightValue, bool negative, uint32_t sampleCount)
        : BTSynthesizer(sampleCount)
        , _leftValue(leftValue)
        , _rightValue(rightValue)
        , _negative(negative)
    {
    }

    double nextSample() override;

protected:
    std::string_view className() const override { return "BTLineSynthesizer"; }

private:
    double _leftValue;
    double _rightValue;
    bool _negative;
};
