/*
 * Turns the duration and frequency settings into a sample count and a middle frequency, and makes
 * the sound block from them and the canvases' blocks.
 */
#include "document/BTSoundCreation.h"

#include <algorithm>
#include <cmath>

#include "blocks/BTSoundBlock.h"
#include "document/BTSoundLimits.h"

double BTSoundCreation::middleFrequency(double frequency)
{
    // The setting counts octaves: 0 gives 80 hertz, 1 gives 160 and -1 gives 40.
    return std::pow(2.0, frequency) * baseFrequency;
}

uint32_t BTSoundCreation::sampleCount(double duration)
{
    // Clamped before the cast, as converting a negative or too large double is undefined. Half a
    // second gives 22050.
    return static_cast<uint32_t>(std::clamp(duration * btsoundlimits::samplingRate, 0.0, 4294967295.0));
}

bool BTSoundCreation::isWithinLongestSound(double duration)
{
    return duration <= btsoundlimits::longestDuration;
}

std::shared_ptr<BTSoundBlock> BTSoundCreation::make(BlockList const& waveForm, BlockList const& amplitude,
    BlockList const& frequencyBlocks, double duration, double frequency, BTSoundBlock::Rendering rendering)
{
    return BTSoundBlock::make(waveForm, amplitude, frequencyBlocks, middleFrequency(frequency),
        btsoundlimits::samplingRate, sampleCount(duration), rendering);
}
