#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A generator of a fixed number of samples, one per nextSample(). Generators are built for one run, read to their
// end on one thread, and discarded: a generator of count n is asked for exactly n samples.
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

    // "<BTLineSynthesizer sample:0 in 100>", for diagnostics.
    std::string description() const;

protected:
    virtual std::string_view className() const { return "BTSynthesizer"; }

private:
    uint32_t _sampleCount;
    uint32_t _sampleTime = 0;
};
