#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "synthesis/BTSampleTimes.h"

// A generator of a fixed number of samples, one per nextSample(), or many at once with fill(). Generators are
// built for one run, read to their end on one thread, and discarded: a generator of count n is asked for exactly
// n samples. A closed-form generator may also be asked for any of its samples, from several threads at once.
class BTSynthesizer {
public:
    explicit BTSynthesizer(uint32_t sampleCount)
        : _sampleCount(sampleCount)
    {
    }
    virtual ~BTSynthesizer() = default;
    BTSynthesizer(BTSynthesizer const&) = delete;
    BTSynthesizer& operator=(BTSynthesizer const&) = delete;

    uint32_t sampleCount() const { return _sampleCount; }
    void incrementSampleTime() { ++_sampleTime; }
    uint32_t sampleTime() const { return _sampleTime; }
    bool isExhausted() const { return _sampleTime == _sampleCount; }

    // The base generator is silent; every kind overrides this.
    virtual double nextSample() { return 0.0; }
    // The next count samples, exactly as count calls of nextSample() would give them; the generator, and everything
    // it reads, moves on as far. The base calls nextSample() count times.
    virtual void fill(double* out, uint32_t count);

    // Whether every sample is a formula of its sample time alone, so that samplesAt() can compute any of them, in
    // any order and from several threads at once.
    virtual bool isClosedForm() const { return false; }
    // The samples at the given times, each below the count, computed without moving on; for closed-form
    // generators only (std::logic_error otherwise). It allocates nothing.
    virtual void samplesAt(BTSampleTimes times, double* out, uint32_t count) const;

    // "<BTLineSynthesizer sample:0 in 100>", for diagnostics.
    std::string description() const;

protected:
    virtual std::string_view className() const { return "BTSynthesizer"; }
    void advanceSampleTime(uint32_t count) { _sampleTime += count; }

private:
    uint32_t _sampleCount;
    uint32_t _sampleTime = 0;
};
