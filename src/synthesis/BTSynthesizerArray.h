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

protected:
    std::string_view className() const override { return "BTSynthesizerArray"; }

private:
    std::vector<std::unique_ptr<BTSynthesizer>> _synthesizers;
    size_t _currentIndex = 0;
    BTSynthesizer* _currentSynthesizer;
};
