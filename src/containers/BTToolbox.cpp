#include "containers/BTToolbox.h"

#include <algorithm>

#include "platform/controls/ClipView.h"

using platform::Point;
using platform::Rect;
using platform::Size;

// y grows downwards: each row below the one before, a block that does not fit on a row beginning the next.
Rect BTToolbox::layoutRectForBlock(BTBlock const& block, Rect previous) const
{
    Size size = block.animationEndSize();
    Rect inner = bounds().insetBy(margin, margin);
    bool first = previous == Rect();
    Point origin = first ? Point {margin, margin} : Point {previous.maxX() + margin, previous.minY()};
    if (origin.x + size.width > inner.maxX()) {
        // Only the previous block's height counts, not that of the tallest block of its row.
        if (!first)
            origin.y = previous.maxY() + margin;
        origin.x = inner.minX();
        size.width = std::min(size.width, inner.width());
    }
    return Rect(origin, size);
}

// In a scroll view the toolbox keeps its width and reaches at least to the bottom of the visible area.
Size BTToolbox::containerSizeForBlockBounds(Rect blockBounds) const
{
    auto* clipView = dynamic_cast<platform::ClipView*>(superview());
    if (!clipView)
        return BTBlockContainer::containerSizeForBlockBounds(blockBounds);
    return Size {bounds().width(), std::max(clipView->bounds().height(), blockBounds.maxY() + margin)};
}

uint32_t BTToolbox::proposedIndexOfBlock(BTBlock const& block, Point point) const
{
    auto placed = blocks();
    for (uint32_t i = 0; i < placed.size(); ++i) {
        Rect surround = placed[i]->frame().insetBy(-margin, -margin);
        if (mouseInRect(point, surround)) {
            bool besideIsFull = surround.width() + block.frame().width() >= bounds().width();
            bool before = besideIsFull ? point.y < surround.midY() : point.x < surround.midX();
            return before ? i : i + 1;
        }
        if (surround.minY() > point.y)
            return i;
    }
    return static_cast<uint32_t>(placed.size());
}

uint32_t BTToolbox::dragOperationForSubBlock() const
{
    return _duplicateBlockWhenDragged ? 1 : 1 | 16 | 32;
}
