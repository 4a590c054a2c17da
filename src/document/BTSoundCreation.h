#pragma once

#include <cstdint>
#include <memory>

#include "blocks/BTBlock.h"
#include "blocks/BTSoundBlock.h"

// What Create makes of the three canvases' blocks and the two settings: a sound of duration × 44100 samples at a
// middle frequency of 80 × 2^frequency hertz. The window and the command line make their sounds here alike.
class BTSoundCreation {
public:
    static constexpr double baseFrequency = 80.0;

    static double middleFrequency(double frequency);
    // Clamped to what a count holds, truncated toward zero.
    static uint32_t sampleCount(double duration);
    // Whether a sound of the duration may be made: not beyond the longest sound (nor not a number).
    static bool isWithinLongestSound(double duration);
    // Renders the whole sound before it returns, unless asked to render a long one in the background.
    static std::shared_ptr<BTSoundBlock> make(BlockList const& waveForm, BlockList const& amplitude,
        BlockList const& frequencyBlocks, double duration, double frequency,
        BTSoundBlock::Rendering rendering = BTSoundBlock::Rendering::AtOnce);
};
