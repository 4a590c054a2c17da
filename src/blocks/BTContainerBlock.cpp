#include "blocks/BTContainerBlock.h"

#include <algorithm>

#include "animation/BTViewAnimation.h"
#include "blocks/BlockList.h"
#include "containers/BTWaveCanvas.h"
#include "platform/graphics/GraphicsContext.h"

using platform::Rect;

// The inner canvas has no margin of its own: its blocks start at the strip's edge. Drags reach it through the
// block, so that those over the strips land in it too.
BTContainerBlock::BTContainerBlock(BTInsets insets)
    : _insets(insets)
{
    setMinWidth(insets.left + insets.right);
    setResizable(false);
    registerForDraggedTypes({pasteboardType});
    _canvas = BTWaveCanvas::make(canvasRect());
    _canvas->setCornerWidth(0);
    _canvas->unregisterDraggedTypes();
    addSubview(_canvas);
    setAutoresizesSubviews(false);
}

BlockList BTContainerBlock::blocks() const
{
    return _canvas->blocks();
}

void BTContainerBlock::setBlocks(BlockList const& blocks)
{
    _canvas->setBlocks(blocks);
}

Rect BTContainerBlock::canvasRect() const
{
    auto b = bounds();
    return Rect(_insets.left, _insets.bottom, b.width() - _insets.left - _insets.right,
        b.height() - _insets.bottom - _insets.top);
}

void BTContainerBlock::layoutSubviews()
{
    _canvas->setFrame(canvasRect());
}

void BTContainerBlock::setFrameSize(platform::Size size)
{
    BTBlock::setFrameSize(size);
    if (_canvas)
        layoutSubviews();
}

// A change of height already under way still reaches its end. A size that stays as it is asks nothing of the
// containers around: otherwise every layout deep inside a nest would lay out every level above it.
void BTContainerBlock::setContainerWidth(float width, Animate animate)
{
    platform::Size size {width + _insets.left + _insets.right, animationFinalSize().height};
    if (animate == Animate::No && !inAnimation() && size == frame().size)
        return;
    // Sized at once, a block that is still growing or shrinking must not be carried on to the old end size; one
    // that is shrinking away goes on doing so, and keeps the new size.
    if (auto animation = currentAnimation(); animation && animate == Animate::No) {
        if (!animation->hiddenStateAtEnd() && !animation->removeAtEnd())
            animation->setEndSize(size);
        animation->setFinalSize(size);
    }
    setFrameSize(size, animate);
    if (auto* container = this->container())
        container->layoutBlocksWithAnimation(animate);
}

BlockList BTContainerBlock::selectedBlocks() const
{
    return _canvas->selectedBlocks();
}

BlockList BTContainerBlock::blocksInRect(Rect rect) const
{
    if (!rect.intersects(bounds()))
        return {};
    if (_canvas->frame().containsRect(rect.intersection(bounds())))
        return _canvas->blocksInRect(_canvas->convertRectFromView(rect, this));
    return {std::static_pointer_cast<BTBlock>(std::const_pointer_cast<platform::View>(shared_from_this()))};
}

void BTContainerBlock::setSelected(bool selected)
{
    BTBlock::setSelected(selected);
    for (auto const& block : _canvas->blocks())
        block->setSelected(selected);
}

void BTContainerBlock::setColor(std::optional<platform::Color> color)
{
    _canvas->setBlockColor(color);
    BTBlock::setColor(std::move(color));
}

// Leaving both halves puts every inner block into the plus half first: undo runs the step backwards, so it brings
// this block back into both halves before the inner blocks, which may need that to return there. The inner canvas
// lays out its blocks about its middle once it has its new height.
void BTContainerBlock::setPosition(int32_t position)
{
    if (position == this->position())
        return;
    if (position != bothHalves)
        _canvas->setAllowsMinusValue(false);
    BTBlock::setPosition(position);
    layoutSubviews();
    if (position == bothHalves)
        _canvas->setAllowsMinusValue(true);
    else
        _canvas->layoutBlocks();
}

bool BTContainerBlock::allowsDoubleSize() const
{
    auto* container = this->container();
    if (container == rootContainer())
        return true;
    auto* canvas = dynamic_cast<BTWaveCanvas const*>(container);
    return canvas && canvas->allowsMinusValue();
}

platform::DragOperationMask BTContainerBlock::draggingEntered(platform::DraggingInfo const& info)
{
    return _canvas->draggingEntered(info);
}

platform::DragOperationMask BTContainerBlock::draggingUpdated(platform::DraggingInfo const& info)
{
    return _canvas->draggingUpdated(info);
}

void BTContainerBlock::draggingExited(platform::DraggingInfo const& info)
{
    _canvas->draggingExited(info);
}

bool BTContainerBlock::prepareForDragOperation(platform::DraggingInfo const& info)
{
    return _canvas->prepareForDragOperation(info);
}

bool BTContainerBlock::performDragOperation(platform::DraggingInfo const& info)
{
    return _canvas->performDragOperation(info);
}

void BTContainerBlock::concludeDragOperation(platform::DraggingInfo const& info)
{
    _canvas->concludeDragOperation(info);
}

bool BTContainerBlock::wantsPeriodicDraggingUpdates() const
{
    return _canvas->wantsPeriodicDraggingUpdates();
}

// A block in a container that takes no blocks (a toolbox that hands out copies) keeps what it holds, too.
bool BTContainerBlock::takesDragsFromSource(platform::DraggingSource const& source) const
{
    auto const* block = dynamic_cast<BTBlock const*>(&source);
    if (!block)
        return true;
    auto const* container = this->container();
    if (container && !container->acceptsBlock(*block, frame().origin))
        return false;
    auto const& dragged = block->draggingBlocks();
    return std::none_of(dragged.begin(), dragged.end(), [this](auto const& b) { return isDescendantOf(b.get()); });
}

void BTContainerBlock::copyStateFrom(BTBlock const& source)
{
    BTBlock::copyStateFrom(source);
    setBlocks(blocklist::deepCopy(static_cast<BTContainerBlock const&>(source).blocks()));
}

void BTContainerBlock::drawRect(platform::GraphicsContext& context, Rect dirtyRect)
{
    auto b = bounds();
    Rect const strips[] = {
        Rect(0, 0, _insets.left, b.height()),
        Rect(b.width() - _insets.right, 0, _insets.right, b.height()),
    };
    for (auto const& strip : strips) {
        context.fillRect(strip, stripColor());
        context.frameRect(strip, platform::Color::blackColor());
    }
    if (isSelected())
        context.fillRect(dirtyRect, platform::Color::colorWithCalibratedWhite(0, 0.3));
}

std::string BTContainerBlock::description() const
{
    return BTBlock::description() + " subblocks=" + blocklist::description(blocks());
}
