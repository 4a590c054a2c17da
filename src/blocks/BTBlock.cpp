#include "blocks/BTBlock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <utility>

#include "animation/BTAnimator.h"
#include "animation/BTViewAnimation.h"
#include "blocks/BTBlockKeeper.h"
#include "blocks/BlockList.h"
#include "containers/BTBlockContainer.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Scrolling.h"
#include "platform/event/Event.h"
#include "platform/event/ModalLoop.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/resources/HelpViewer.h"
#include "platform/resources/ImageResources.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/undo/UndoManager.h"
#include "platform/view/Window.h"
#include "util/BTBlockException.h"
#include "util/ImageDrawing.h"
#include "util/ViewLookups.h"

using platform::Color;
using platform::Event;
using platform::EventType;
using platform::GraphicsContext;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

std::string className(BTBlock const& block)
{
    int status = 0;
    char const* mangled = typeid(block).name();
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 ? name.get() : mangled;
}

// What a press waits for after the mouse went down: the release or the first drag.
constexpr platform::EventMask releaseOrDragMask = platform::leftMouseUpMask | platform::leftMouseDraggedMask;

} // namespace

std::shared_ptr<BTBlock> BTBlock::make(Rect)
{
    throw BTBlockException("initWithFrame: is hidden. Use init instead.");
}

BTBlock::BTBlock()
    : View(Rect(0, 0, defaultWidth(), height()))
{
    setResizable(true);
    setMinWidth(20.0f);
    setPosition(plusHalf);
}

std::shared_ptr<BTBlock> BTBlock::copy() const
{
    auto copy = makeBlockOfSameKind();
    BTBlock const& made = *copy;
    if (typeid(made) != typeid(*this))
        throw BTBlockException(className(*this) + " does not make blocks of its own kind");
    copy->copyStateFrom(*this);
    return copy;
}

// The copy is in no window, so none of these records undo. The minimum width stays the kind's own.
void BTBlock::copyStateFrom(BTBlock const& source)
{
    setWidth(source.width());
    setResizable(source.isResizable());
    setPosition(source.position());
    setFlipped(source.flipped());
    setColor(source.color());
    setSelected(source.isSelected());
}

std::string BTBlock::description() const
{
    char text[256];
    std::snprintf(text, sizeof text, "<%s: %p width=%f hidden=%d", className(*this).c_str(),
        static_cast<void const*>(this), double(width()), isHidden() ? 1 : 0);
    return text;
}

void BTBlock::setWidth(float width)
{
    float w = _minWidth > width ? _minWidth : width;
    if (!inAnimation()) {
        if (w == this->width())
            return;
        registerUndoForChangingWidth();
        setWidthWithoutMinValueCheck(w);
        _needsToUpdateCache = true;
        return;
    }
    // Undo must bring back the width the animation was heading for, not the width of the moment; when that is the
    // width asked for, there is nothing to undo, and an empty step would only take the redo away.
    Size finalSize = animationFinalSize();
    if (w != finalSize.width) {
        Size current = frame().size;
        View::setFrameSize(finalSize);
        registerUndoForChangingWidth();
        View::setFrameSize(current);
    }
    setFrameSize(Size {w, finalSize.height}, Animate::Yes);
}

void BTBlock::setWidthWithoutMinValueCheck(float width)
{
    if (width == this->width())
        return;
    setFrame(Rect(frame().origin, Size {width, frame().height()}));
    layoutContainer();
}

void BTBlock::setMinWidth(float minWidth)
{
    float old = std::exchange(_minWidth, minWidth);
    // Against the width the block keeps, not the one of the moment in an animation.
    if (minWidth > animationFinalSize().width)
        setWidth(minWidth);
    // Recorded after the width, so that undo lowers the minimum before it gives back the old width.
    if (minWidth != old)
        registerUndoForChangingMinWidth(old);
}

void BTBlock::setFlipped(bool flipped)
{
    if (flipped == _flipped)
        return;
    registerUndoForFlipping();
    _flipped = flipped;
    _needsToUpdateCache = true;
    setNeedsDisplay();
}

void BTBlock::setSelected(bool selected)
{
    if (selected == _selected)
        return;
    _selected = selected;
    _needsToUpdateCache = true;
    setNeedsDisplay();
}

void BTBlock::setResizable(bool resizable)
{
    if (resizable == _resizable)
        return;
    _resizable = resizable;
    setNeedsDisplay();
    if (auto* window = this->window())
        window->invalidateCursorRectsForView(this);
}

void BTBlock::setPosition(int32_t position)
{
    if (position == _position)
        return;
    // Whether a container block may stand in both halves depends on where it stands; undo gives a block its old
    // position back before it takes the block out of a place that does not allow it.
    auto* undo = undoManager();
    if (position == bothHalves && !allowsDoubleSize() && !(undo && undo->isUndoing()))
        throw BTBlockException("couldn't set the position to both");
    registerUndoForChangingPosition();
    _position = position;
    float newHeight = position == bothHalves ? 2 * height() : height();
    View::setFrameSize(Size {width(), newHeight});
    // A running animation would otherwise carry the block back to the height of its old position.
    if (auto animation = currentAnimation()) {
        animation->setEndSize(Size {animation->endSize().width, newHeight});
        animation->setFinalSize(Size {animation->finalSize().width, newHeight});
    }
    _needsToUpdateCache = true;
    layoutContainer();
}

void BTBlock::setColor(std::optional<platform::Color> color)
{
    _color = std::move(color);
    setNeedsDisplay();
}

void BTBlock::setOpacity(float opacity)
{
    if (opacity == _opacity)
        return;
    _opacity = opacity;
    setNeedsDisplay();
}

void BTBlock::setUsesCachedImage(bool uses)
{
    if (uses == _usesCachedImage)
        return;
    _usesCachedImage = uses;
    if (uses)
        _needsToUpdateCache = true;
}

void BTBlock::setHidden(bool hidden)
{
    if (inAnimation()) {
        setHidden(hidden, Animate::Yes);
        return;
    }
    if (hidden == isHidden())
        return;
    View::setHidden(hidden);
    layoutContainer();
}

BTBlockContainer* BTBlock::container() const
{
    return dynamic_cast<BTBlockContainer*>(superview());
}

BTBlockContainer* BTBlock::rootContainer() const
{
    BTBlockContainer* root = nullptr;
    for (auto* view = superview(); view; view = view->superview()) {
        if (auto* container = dynamic_cast<BTBlockContainer*>(view))
            root = container;
    }
    return root;
}

void BTBlock::removeFromSuperview()
{
    if (!superview())
        return;
    auto* container = this->container();
    registerUndoForRemoval();
    auto keepAlive = sharedBlock();
    // Outside its root container nothing animates the block or what it holds: what runs ends now, so the block
    // leaves as it would have been at the end, wherever it goes next.
    if (auto animator = this->animator())
        animator->finishAnimationsWithin(*this);
    if (!superview())
        return; // the animation that ended was taking it away
    View::removeFromSuperview();
    if (container)
        container->didRemoveBlock(*this);
}

platform::UndoManager* BTBlock::undoManager() const
{
    return util::undoManager(*this);
}

void BTBlock::layoutContainer()
{
    if (auto* container = this->container())
        container->layoutBlocks();
}

void BTBlock::registerUndoForFlipping()
{
    if (auto* undo = undoManager())
        undo->registerUndo(this, [block = weakBlock(), flipped = _flipped] {
            if (auto b = block.lock())
                b->setFlipped(flipped);
        });
}

void BTBlock::registerUndoForChangingWidth()
{
    if (auto* undo = undoManager())
        undo->registerUndo(this, [block = weakBlock(), width = width()] {
            if (auto b = block.lock())
                b->setWidth(width);
        });
}

void BTBlock::registerUndoForChangingMinWidth(float minWidth)
{
    if (auto* undo = undoManager())
        undo->registerUndo(this, [block = weakBlock(), minWidth] {
            if (auto b = block.lock())
                b->setMinWidth(minWidth);
        });
}

void BTBlock::registerUndoForChangingPosition()
{
    if (auto* undo = undoManager())
        undo->registerUndo(this, [block = weakBlock(), position = _position] {
            if (auto b = block.lock())
                b->setPosition(position);
        });
}

// The action brings the block back, so it holds it; the container is kept by its own superview.
void BTBlock::registerUndoForRemoval()
{
    auto* container = this->container();
    if (!container)
        return;
    if (auto* undo = undoManager()) {
        auto weakContainer = std::weak_ptr<BTBlockContainer>(container->sharedContainer());
        undo->registerUndo(container, [weakContainer, block = sharedBlock(), index = container->indexOfBlock(*this)] {
            if (auto c = weakContainer.lock())
                c->addBlock(block, c->insertionIndex(index));
        });
    }
    // A block whose changes record no undo (the drop placeholder) is never wanted back.
    if (auto* keeper = BTBlockKeeper::of(*this); keeper && undoManager())
        keeper->retainBlockForUndo(sharedBlock());
}

// The animated changes: each joins the block's running animation or starts one on the animator of its root
// container, and has the container make room or close up.

std::shared_ptr<BTAnimator> BTBlock::animator() const
{
    auto* root = rootContainer();
    return root ? root->animator() : nullptr;
}

std::shared_ptr<BTViewAnimation> BTBlock::currentAnimation() const
{
    auto animator = this->animator();
    return animator ? std::static_pointer_cast<BTViewAnimation>(animator->animationWithTarget(this)) : nullptr;
}

// None when the block has no animator to run one.
std::shared_ptr<BTViewAnimation> BTBlock::runningOrNewAnimation()
{
    auto animator = this->animator();
    if (!animator)
        return nullptr;
    if (auto running = animator->animationWithTarget(this))
        return std::static_pointer_cast<BTViewAnimation>(running);
    auto animation = BTViewAnimation::make(shared_from_this());
    animator->setAnimation(animation);
    return animation;
}

void BTBlock::setFrameOrigin(Point origin, Animate animate)
{
    auto animation = animate == Animate::Yes ? runningOrNewAnimation() : currentAnimation();
    // Without an animation to carry it there, the block goes there at once.
    if (animation)
        animation->setEndOrigin(origin);
    else
        setFrameOrigin(origin);
}

void BTBlock::setFrameSize(Size size, Animate animate)
{
    if (animate == Animate::No) {
        setFrameSize(size);
        return;
    }
    auto animation = runningOrNewAnimation();
    if (!animation)
        return;
    animation->setEndSize(size);
    animation->setFinalSize(size);
    if (auto* container = this->container())
        container->layoutBlocksWithAnimation(Animate::Yes);
}

void BTBlock::removeFromSuperviewWithAnimation(Animate animate)
{
    if (animate == Animate::No) {
        removeFromSuperview();
        return;
    }
    auto animation = runningOrNewAnimation();
    if (!animation)
        return;
    animation->setEndSize(Size {0, animation->endSize().height});
    animation->setRemoveAtEnd(true);
    if (auto* container = this->container())
        container->layoutBlocksWithAnimation(Animate::Yes);
}

void BTBlock::setHidden(bool hidden, Animate animate)
{
    if (animate == Animate::No) {
        setHidden(hidden);
        return;
    }
    if (hidden == animationHiddenStateAtEnd())
        return;
    if (!hidden) {
        showWithAnimation();
    } else if (auto animation = runningOrNewAnimation()) {
        animation->setHiddenStateAtEnd(true);
        animation->setEndSize(Size {0, animation->endSize().height});
    } else {
        setHidden(true); // no animator to shrink it away
        return;
    }
    if (auto* container = this->container())
        container->layoutBlocksWithAnimation(Animate::Yes);
}

// The block grows from width 0 to the size it is meant to have; a new animation starts from the width 0.
void BTBlock::showWithAnimation()
{
    auto running = currentAnimation();
    Size size = running ? running->finalSize() : frame().size;
    setFrameSize(Size {0, size.height});
    View::setHidden(false);
    auto animation = running ? running : runningOrNewAnimation();
    if (!animation) {
        setFrameSize(size);
        return;
    }
    animation->setFinalSize(size);
    animation->setHiddenStateAtEnd(false);
    animation->setEndSize(size);
}

Point BTBlock::animationEndOrigin() const
{
    auto animation = currentAnimation();
    return animation ? animation->endOrigin() : frame().origin;
}

Size BTBlock::animationEndSize() const
{
    auto animation = currentAnimation();
    return animation ? animation->endSize() : frame().size;
}

Size BTBlock::animationFinalSize() const
{
    auto animation = currentAnimation();
    return animation ? animation->finalSize() : frame().size;
}

bool BTBlock::animationHiddenStateAtEnd() const
{
    auto animation = currentAnimation();
    return animation ? animation->hiddenStateAtEnd() : isHidden();
}

bool BTBlock::animationRemovedAtEnd() const
{
    auto animation = currentAnimation();
    return animation ? animation->removeAtEnd() : superview() == nullptr;
}

// The face and the mouse.

void BTBlock::drawRect(GraphicsContext& context, Rect dirtyRect)
{
    // An opacity that is not a number counts as full.
    if (_usesCachedImage || _opacity < 1.0f)
        drawCachedImage(context);
    else
        drawDirectly(context);
    if (_selected)
        context.fillRect(dirtyRect, Color::colorWithCalibratedWhite(0, 0.3));
}

void BTBlock::drawDirectly(GraphicsContext& context)
{
    if (auto background = platform::ImageResources::imageNamed("block"))
        util::drawInRect(context, *background, bounds());
    draw(context);
    context.frameRect(bounds(), Color::blackColor());
    if (_resizable)
        context.frameRect(tabRect(), Color::blackColor());
}

// Animation steps change the frame without marking the picture stale: one taken during an animation is stretched
// while it runs and rebuilt once the block has settled at another size.
void BTBlock::drawCachedImage(GraphicsContext& context)
{
    bool settledAtAnotherSize = _cachedImage && _cachedImage->size() != frame().size && !inAnimation();
    if (_needsToUpdateCache || !_cachedImage || settledAtAnotherSize)
        recacheImage();
    util::drawInRect(context, *_cachedImage, bounds(), platform::CompositingOperation::SourceOver, _opacity);
}

Rect BTBlock::tabRect() const
{
    return Rect(bounds().width() - tabWidth(), 0, tabWidth(), bounds().height());
}

bool BTBlock::pointInTab(Point point) const
{
    return tabRect().containsPoint(point);
}

void BTBlock::resetCursorRects()
{
    if (_resizable)
        addCursorRect(tabRect(), platform::Cursor::resizeLeftRightCursor());
}

// The copy draws directly, at full opacity, and shows its selection as the block does. It takes the frame's size
// as it is, which may be below the minimum width while the block grows in or shrinks away.
std::shared_ptr<platform::Image> BTBlock::image() const
{
    auto copy = this->copy();
    copy->setUsesCachedImage(false);
    copy->setFrameSize(frame().size);
    return platform::ViewRenderer::imageOfView(*copy, Rect(Point {}, frame().size), backingScaleFactor());
}

float BTBlock::backingScaleFactor() const
{
    auto* window = this->window();
    return window ? window->backingScaleFactor() : 1;
}

void BTBlock::recacheImage()
{
    _cachedImage = image();
    _needsToUpdateCache = false;
}

void BTBlock::mouseDown(Event const& event)
{
    if (_resizable && pointInTab(convertPointFromView(event.locationInWindow(), nullptr))) {
        setWidthWithEvent(event);
        return;
    }
    auto* window = this->window();
    if (!window)
        return;
    // A click or a drag may take the block out of its container; it lives until the press is handled.
    auto keepAlive = sharedBlock();
    // One loop from the press to the end of the drag that it may start.
    platform::ModalLoop loop(*window);
    Event next = loop.nextEventMatchingMask(releaseOrDragMask);
    if (next.type() == EventType::LeftMouseUp)
        clicked();
    else
        startDraggingWithEvent(next);
}

// Selection is the containers' business: a click leaves it alone.
void BTBlock::clicked()
{
    nameUndoAction("BTFlipUndoActionName");
    setFlipped(!_flipped);
}

// The picture covers the dragged blocks exactly where they stand.
void BTBlock::startDraggingWithEvent(Event const& event)
{
    auto keepAlive = sharedBlock();
    _draggingBlocks = blocksOfGesture();
    auto frames = blocklist::unionOfBlockFrames(_draggingBlocks);
    dragImage(blocklist::image(_draggingBlocks), convertPointFromView(frames.origin, nullptr), Size {}, event,
        pasteboardType, *this, platform::SlideBack::Yes);
    auto dragged = std::exchange(_draggingBlocks, {});
    blocklist::setHidden(dragged, false, Animate::No);
}

// A block whose container has left the window while the drag runs offers nothing: the drag ends with the blocks
// where they are.
platform::DragOperationMask BTBlock::draggingSourceOperationMaskForLocal(bool isLocal) const
{
    auto* container = this->container();
    if (!isLocal || !container || !window())
        return platform::DragOperation::None;
    return container->dragOperationForSubBlock();
}

// The width follows the mouse one to one until the release; the gesture is one undo step back to the old widths.
void BTBlock::setWidthWithEvent(Event const& event)
{
    auto* window = this->window();
    if (!window)
        return;
    auto keepAlive = sharedBlock();
    float startX = event.locationInWindow().x;
    BlockList blocks = blocksOfGesture();
    // Blocks in an animation are measured by the widths they are heading for: their frames lag behind.
    float startWidth = blocklist::finalWidth(blocks);
    auto startWidths = widthsOf(blocks);
    {
        platform::UndoRegistrationPause pause(undoManager());
        platform::ModalLoop loop(*window);
        for (;;) {
            Event next = loop.nextEventMatchingMask(releaseOrDragMask);
            if (next.type() != EventType::LeftMouseDragged)
                break;
            resizeKeepingScrollPosition(blocks, startWidth + (next.locationInWindow().x - startX));
        }
    }
    // Shares change where blocks stop at their minimum widths, even when the total comes back to where it was.
    if (widthsOf(blocks) == startWidths)
        return;
    nameUndoAction("BTChangeWidthUndoActionName");
    registerUndoForResizing(blocks, startWidths);
}

// The visible part of the content stays where it was while the content grows or shrinks.
void BTBlock::resizeKeepingScrollPosition(BlockList const& blocks, float width)
{
    auto* scrollView = platform::enclosingScrollView(*this);
    auto* document = scrollView ? scrollView->documentView() : nullptr;
    Point visibleOrigin = document ? scrollView->documentVisibleRect().origin : Point {};
    blocklist::setWidth(blocks, width);
    if (document)
        platform::scrollPoint(*document, visibleOrigin);
}

// What a resize or a drag of this block acts on: the selection of the root container when this block belongs to
// it; else this block alone, selected or not, and nothing stays selected.
BlockList BTBlock::blocksOfGesture()
{
    auto* root = rootContainer();
    if (!root)
        return {sharedBlock()};
    auto selected = root->selectedBlocks();
    if (std::find(selected.begin(), selected.end(), sharedBlock()) != selected.end())
        return selected;
    root->setAllBlocksSelected(false);
    return {sharedBlock()};
}

std::vector<float> BTBlock::widthsOf(BlockList const& blocks)
{
    std::vector<float> widths;
    for (auto const& block : blocks)
        widths.push_back(block->animationFinalSize().width);
    return widths;
}

// Each block gets its own width back: the shares of the total may have changed on the way.
void BTBlock::registerUndoForResizing(BlockList const& blocks, std::vector<float> const& widths)
{
    auto* undo = undoManager();
    if (!undo)
        return;
    std::vector<std::pair<std::weak_ptr<BTBlock>, float>> resized;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        resized.emplace_back(blocks[i], widths[i]);
    undo->registerUndo(this, [resized] {
        for (auto const& [weak, width] : resized) {
            if (auto block = weak.lock())
                block->setWidth(width);
        }
    });
}

void BTBlock::nameUndoAction(char const* key)
{
    if (auto* undo = undoManager())
        undo->setActionName(platform::localizedString(key));
}

void BTBlock::showHelp(platform::Control&)
{
    platform::HelpViewer::openHelpAnchor(_helpAnchor, platform::localizedString("CFBundleHelpBookName"));
}
