#pragma once

#include <cstdint>
#include <memory>

#include "synthesis/BTSynthesizer.h"

// Everything that hands out a sample generator: every block kind, a row of blocks, a wave canvas.
class BTSynthesizable {
public:
    virtual ~BTSynthesizable() = default;

    // A new generator of exactly sampleCount samples, owned by the caller; none for a kind that makes no sound.
    virtual std::unique_ptr<BTSynthesizer> synthesizerWithSampleCount(uint32_t sampleCount) const = 0;
};

// The generator of a synthesizable that must make sound; asking one that makes none is a programming error
// (std::logic_error).
std::unique_ptr<BTSynthesizer> requireSynthesizer(BTSynthesizable const& synthesizable, uint32_t sampleCount);
