/*
 * Assembles the ready-made wave forms from sine and line blocks, listed in their order along the
 * canvas. Shapes are varied by flipping a block and by moving it between the plus and minus
 * halves.
 */
#include "document/BTPresetWaveForms.h"

#include "blocks/BTLineBlock.h"
#include "blocks/BTSineBlock.h"

namespace {

// Toggles the flip instead of setting it, so a copy of a flipped block comes out unflipped.
std::shared_ptr<BTBlock> flippedCopy(BTBlock const& block)
{
    auto copy = block.copy();
    copy->setFlipped(!copy->flipped());
    return copy;
}

// Made as a new block of the given width, position and flip, set in that order.
template <typename Block>
std::shared_ptr<BTBlock> pulseBlock(double left, double right, float width, int32_t position, bool flipped = false)
{
    auto block = Block::make(left, right);
    block->setWidth(width);
    block->setPosition(position);
    block->setFlipped(flipped);
    return block;
}

} // namespace

BlockList BTPresetWaveForms::whistle()
{
    auto rising = BTSineBlock::make(0.0, 1.0);
    rising->setPosition(BTBlock::plusHalf);
    auto falling = flippedCopy(*rising);
    auto fallingBelow = falling->copy();
    fallingBelow->setPosition(BTBlock::minusHalf);
    // The copy took over the flip from falling, so it is cleared here; the last quarter is then
    // flipped again.
    fallingBelow->setFlipped(false);
    auto risingBelow = flippedCopy(*fallingBelow);
    return {rising, falling, fallingBelow, risingBelow};
}

BlockList BTPresetWaveForms::pig()
{
    // Equal ends make a flat line, and the same level in the other half completes the square.
    auto above = BTLineBlock::make(0.25, 0.25);
    auto below = above->copy();
    below->setPosition(BTBlock::minusHalf);
    return {above, below};
}

BlockList BTPresetWaveForms::mossie()
{
    // Each pulse is 20 wide up and 20 back, then 100 at zero: 280 in all.
    return {
        pulseBlock<BTSineBlock>(0.0, 0.5, 20, BTBlock::plusHalf),
        pulseBlock<BTSineBlock>(0.0, 0.5, 20, BTBlock::plusHalf, true),
        pulseBlock<BTLineBlock>(0.0, 0.0, 100, BTBlock::plusHalf),
        pulseBlock<BTSineBlock>(0.0, 0.5, 20, BTBlock::minusHalf),
        pulseBlock<BTSineBlock>(0.0, 0.5, 20, BTBlock::minusHalf, true),
        pulseBlock<BTLineBlock>(0.0, 0.0, 100, BTBlock::plusHalf),
    };
}

std::optional<BlockList> BTPresetWaveForms::withTag(int tag)
{
    switch (tag) {
    case whistleTag:
        return whistle();
    case pigTag:
        return pig();
    case mossieTag:
        return mossie();
    default:
        // Covers the preset menu's title, tag -1.
        return std::nullopt;
    }
}
