#pragma once

#include <memory>

#include "synthesis/BTSynthesizable.h"

// Fades the generator of a synthesizable by a gain running linearly from the left towards the right value.
// The inner generator has the fade's own count and runs in step with it.
class BTFade final : public BTSynthesizer {
public:
    BTFade(BTSynthesizable const& synthesizable, double leftValue, double rightValue, uint32_t sampleCount);

    double nextSample() override;

protected:
    std::string_view className() const override { return "BTFade"; }

private:
    std::unique_ptr<BTSynthesizer> _synthesizer;
    double _leftValue;
    double _rightValue;
};
