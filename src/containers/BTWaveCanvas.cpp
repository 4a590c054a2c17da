/*
 * Lays out blocks edge to edge from the left corner width and turns a point of a drag into an
 * index and a position in that row. Layout and drop proposals measure from the same start and the
 * same half height, so they must change together. The order of the blocks gives time, and the
 * synthesizer is built from the blocks in that order.
 */
#include "containers/BTWaveCanvas.h"

#include <algorithm>

#include "platform/controls/ClipView.h"
#include "synthesis/BTRow.h"

using platform::Point;
using platform::Rect;
using platform::Size;

void BTWaveCanvas::setAllowsMinusValue(bool allows)
{
    if (allows == _allowsMinusValue)
        return;
    _allowsMinusValue = allows;
    if (!allows) {
        for (auto const& block : blocks())
            block->setPosition(BTBlock::plusHalf);
    }
    // Runs after the positions are set, since a block's position decides its height on the canvas,
    // and the middle line itself moves with the flag.
    layoutBlocks();
}

std::unique_ptr<BTSynthesizer> BTWaveCanvas::synthesizerWithSampleCount(uint32_t sampleCount) const
{
    return BTRow(blocks()).synthesizerWithSampleCount(sampleCount);
}

// The line that upper blocks stand on and lower ones hang from; a single row is centred instead.
float BTWaveCanvas::middle() const
{
    float half = bounds().height() / 2;
    // On a canvas 200 high with blocks 40 high, the line is at 100 with minus values and at 80
    // without, where a block spans 80 to 120.
    return _allowsMinusValue ? half : half - BTBlock::height() / 2;
}

Rect BTWaveCanvas::layoutRectForBlock(BTBlock const& block, Rect previous) const
{
    // An empty previous rectangle marks the first block.
    float x = previous == Rect() ? cornerWidth() : previous.maxX();
    Size size = block.animationEndSize();
    float m = middle();
    float frameHeight = block.frame().height();
    switch (block.position()) {
    case BTBlock::plusHalf:
        return Rect(Point {x, m}, size);
    case BTBlock::minusHalf:
        return Rect(Point {x, m - frameHeight}, size);
    case BTBlock::bothHalves:
        return Rect(Point {x, m - frameHeight / 2}, size);
    default:
        return Rect();
    }
}

// A short canvas still fills the scroll view it lies in.
Size BTWaveCanvas::containerSizeForBlockBounds(Rect blockBounds) const
{
    float width = blockBounds.width() + 2 * cornerWidth();
    if (auto* clipView = dynamic_cast<platform::ClipView*>(superview()))
        width = std::max(width, clipView->bounds().width());
    return Size {width, frame().height()};
}

uint32_t BTWaveCanvas::proposedIndexOfBlock(BTBlock const&, Point point) const
{
    float x = cornerWidth();
    if (point.x < x)
        return 0;
    auto placed = blocks();
    for (uint32_t i = 0; i < placed.size(); ++i) {
        float width = placed[i]->width();
        // With a corner width of 10 and blocks 40 and 60 wide, x = 35 lies past the first block's
        // centre at 30 and gives 1; x = 75 lies before the second's centre at 80 and also gives 1.
        if (x <= point.x && point.x < x + width)
            return point.x < x + width / 2 ? i : i + 1;
        x += width;
    }
    return static_cast<uint32_t>(placed.size());
}

int32_t BTWaveCanvas::proposedPositionOfBlock(BTBlock const& block, Point point) const
{
    if (!_allowsMinusValue)
        return BTBlock::plusHalf;
    if (block.allowsDoubleSize())
        return BTBlock::bothHalves;
    return point.y >= bounds().height() / 2 ? BTBlock::plusHalf : BTBlock::minusHalf;
}
