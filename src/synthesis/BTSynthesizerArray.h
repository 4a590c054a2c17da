#pragma once

#include <memory>
#include <span>
#include <vector>

#include "synthesis/BTRowPiece.h"

// Plays the generators of a row's pieces one after another, each for its share of the count.
class BTSynthesizerArray final : public BTSynthesizer {
public:
    // pieces is not empty (an empty row is a BTRow's silence); each piece must make sound (std::logic_error).
    BTSynthesizerArray(std::span<BTRowPiece const* const> pieces, uint32_t sampleCount);

    // Divides sampleCount among the widths in proportion, in single precision, rounding down and carrying the
    // shortfall on; the last width takes the remainder, so the shares always add up to sampleCount.
    static std::vector<uint32_t> shares(std::span<float const> widths, uint32_t sampleCount);

    double nextSample() override;
    void fill(double* out, uint32_t count) override;
    bool isClosedForm() const override { return _closedForm; }
    void samplesAt(BTSampleTimes times, double* out, uint32_t count) const override;

protected:
    std::string_view className() const override { return "BTSynthesizerArray"; }

private:
    // The generator that plays at the time (the last one at and after the end).
    size_t indexAt(uint32_t time) const;
    // How many of the times, from the first on, fall to the generator at index.
    uint32_t runLength(size_t index, BTSampleTimes times, uint32_t count) const;

    std::vector<std::unique_ptr<BTSynthesizer>> _synthesizers;
    std::vector<uint32_t> _startTimes; // of each generator, within the array's run
    size_t _currentIndex = 0;
    BTSynthesizer* _currentSynthesizer;
    bool _closedForm;
};
