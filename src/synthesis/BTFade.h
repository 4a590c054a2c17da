#pragma once

#include <memory>

#include "synthesis/BTSynthesizable.h"

// Fades the generator of a synthesizable by a gain running linearly from the left towards the right value.
// The inner generator has the fade's own count and runs in step with it.
class BTFade final : public BTSynthesizer {
public:
    BTFade(BTSynthesizable const& synthesizable, double leftValue, double rightValue, uint32_t sampleCount);

    double nextSample() override;
    void fill(double* out, uint32_t count) override;
    bool isClosedForm() const override { return _synthesizer->isClosedForm(); }
    void samplesAt(BTSampleTimes times, double* out, uint32_t count) const override;

protected:
    std::string_view className() const override { return "BTFade"; }

private:
    double gainAt(uint32_t time) const;
    // Multiplies the inner samples in out by the gains at their times.
    void applyGains(BTSampleTimes times, double* out, uint32_t count) const;

    std::unique_ptr<BTSynthesizer> _synthesizer;
    double _leftValue;
    double _rightValue;
};
