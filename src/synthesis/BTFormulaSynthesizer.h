#pragma once

#include "synthesis/BTSynthesizer.h"

// A generator whose samples are a formula of the sample time and nothing else: Formula gives
// double valueAt(uint32_t time) const, which one sample, many at once and any of them alike go through.
template <typename Formula> class BTFormulaSynthesizer : public BTSynthesizer {
public:
    using BTSynthesizer::BTSynthesizer;

    double nextSample() final
    {
        double const value = formula().valueAt(sampleTime());
        incrementSampleTime();
        return value;
    }
    void fill(double* out, uint32_t count) final
    {
        samplesAt(BTSampleTimes::from(sampleTime()), out, count);
        advanceSampleTime(count);
    }
    bool isClosedForm() const final { return true; }
    void samplesAt(BTSampleTimes times, double* out, uint32_t count) const final
    {
        times.forEach(count, [&](uint32_t i, uint32_t time) { out[i] = formula().valueAt(time); });
    }

private:
    Formula const& formula() const { return static_cast<Formula const&>(*this); }
};
