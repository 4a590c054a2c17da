#include "containers/BTDummyBlock.h"

#include <algorithm>

#include "blocks/BlockList.h"
#include "platform/graphics/GraphicsContext.h"

using platform::Rect;

namespace {

// Blocks of mixed positions are shown each in its own half, so the placeholder spans both.
bool needsBothHalves(BlockList const& blocks)
{
    auto mixed = std::adjacent_find(
        blocks.begin(), blocks.end(), [](auto const& a, auto const& b) { return a->position() != b->position(); });
    return blocklist::allowsDoubleSize(blocks) || mixed != blocks.end();
}

// What a dragged block will be wide once its running animation ends: blocks that grow back into view or shrink out
// of it during a drag still land, and are drawn, at their full widths.
float settledWidth(BTBlock const& block)
{
    return block.animationFinalSize().width;
}

// The part of the placeholder's height a dragged block of this kind and position takes, y up.
Rect verticalSpan(BTBlock const& block, Rect bounds)
{
    float half = bounds.height() / 2;
    if (block.allowsDoubleSize())
        return Rect(0, bounds.minY(), 0, bounds.height());
    if (block.position() == BTBlock::plusHalf)
        return Rect(0, bounds.minY() + half, 0, half);
    return Rect(0, bounds.minY(), 0, half);
}

} // namespace

BTDummyBlock::BTDummyBlock(BlockList blocks)
    : _blocks(std::move(blocks))
{
    setWidth(blocklist::finalWidth(_blocks));
    setAllowsDoubleSize(needsBothHalves(_blocks));
    setPosition(_allowsDoubleSize ? bothHalves : plusHalf);
}

void BTDummyBlock::drawRect(platform::GraphicsContext& context, Rect)
{
    auto grey = platform::Color::colorWithDeviceRed(0.85, 0.85, 0.85, 1);
    Rect b = bounds();
    if (b.width() <= 0)
        return; // shrunk away: no shares to show
    if (position() != bothHalves) {
        context.fillRect(b, grey);
        return;
    }
    float scale = blocklist::finalWidth(_blocks) / b.width();
    float x = 0;
    for (auto const& block : _blocks) {
        Rect span = verticalSpan(*block, b);
        context.fillRect(Rect((x + b.minX()) / scale, span.minY(), settledWidth(*block) / scale, span.height()), grey);
        x += settledWidth(*block);
    }
}
