#include "containers/BTBlockContainer.h"

#include <algorithm>

#include "animation/BTAnimator.h"
#include "animation/BTViewAnimation.h"
#include "blocks/BTBlockKeeper.h"
#include "blocks/BlockList.h"
#include "containers/BTBlockDrop.h"
#include "containers/BTCanvasHost.h"
#include "containers/BTDummyBlock.h"
#include "containers/BTSelectionRectangleDrag.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/Scrolling.h"
#include "platform/drag/DraggingInfo.h"
#include "platform/event/Event.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/panels/Alert.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/undo/UndoManager.h"
#include "util/ViewLookups.h"

using platform::DraggingInfo;
using platform::DragOperationMask;
using platform::Point;
using platform::Rect;
using platform::Size;
namespace DragOperation = platform::DragOperation;

namespace {

// Sets a flag for a scope and puts back what it was.
class FlagScope {
public:
    FlagScope(bool& flag, bool value)
        : _flag(flag)
        , _saved(flag)
    {
        _flag = value;
    }
    ~FlagScope() { _flag = _saved; }
    FlagScope(FlagScope const&) = delete;
    FlagScope& operator=(FlagScope const&) = delete;

private:
    bool& _flag;
    bool _saved;
};

constexpr float scrollMargin = 30;
constexpr float scrollStep = 2;

// Along one axis: the new start of the visible span [start, start + length) of a container that ends at end, for
// the point at p. The step towards 0 is tested last and wins when both apply.
float scrolledStart(float p, float start, float length, float end)
{
    float result = start;
    if (p > start + length - scrollMargin)
        result = std::min(end, start + length + scrollStep) - length;
    if (start + scrollMargin > p)
        result = std::max(0.0f, start - scrollStep);
    return result;
}

// The block on which a drag of blocks started; none for a drag of something else.
BTBlock* sourceBlock(DraggingInfo const& info)
{
    auto* block = dynamic_cast<BTBlock*>(&info.draggingSource());
    return block && !block->draggingBlocks().empty() ? block : nullptr;
}

bool offers(DraggingInfo const& info, DragOperationMask operation)
{
    return (info.draggingSourceOperationMask() & operation) != 0;
}

} // namespace

// Blocks are placed only by the layout, never by autoresizing.
BTBlockContainer::BTBlockContainer(Rect frame)
    : View(frame)
{
    registerForDraggedTypes({BTBlock::pasteboardType});
    setAutoresizesSubviews(false);
}

// The animator may outlive the container (its timer keeps it while it runs); nothing of the container is left in it.
BTBlockContainer::~BTBlockContainer()
{
    if (_animator)
        _animator->unsetAllAnimations();
}

void BTBlockContainer::setBlockColor(std::optional<platform::Color> color)
{
    _blockColor = std::move(color);
    for (auto const& block : blocks())
        block->setColor(_blockColor);
    setNeedsDisplay();
}

platform::UndoManager* BTBlockContainer::undoManager() const
{
    auto* undo = util::undoManager(*this);
    return undo ? undo : _undoManager;
}

std::shared_ptr<BTAnimator> BTBlockContainer::animator()
{
    if (auto* block = dynamic_cast<BTBlock*>(superview()))
        return block->animator();
    if (!_animator)
        _animator = BTAnimator::make();
    return _animator;
}

BlockList BTBlockContainer::blocksIncludingHidden() const
{
    BlockList blocks;
    for (auto const& view : subviews()) {
        if (auto block = std::dynamic_pointer_cast<BTBlock>(view))
            blocks.push_back(std::move(block));
    }
    return blocks;
}

BlockList BTBlockContainer::blocks() const
{
    auto blocks = blocksIncludingHidden();
    std::erase_if(blocks, [](auto const& block) { return block->isHidden(); });
    return blocks;
}

uint32_t BTBlockContainer::indexOfBlock(BTBlock const& block) const
{
    uint32_t index = 0;
    for (auto const& b : blocksIncludingHidden()) {
        if (b.get() == &block)
            return index;
        if (isLasting(*b))
            ++index;
    }
    return notFound;
}

bool BTBlockContainer::isLasting(BTBlock const& block)
{
    return !block.animationHiddenStateAtEnd() && !block.animationRemovedAtEnd();
}

// Blocks on their way out stand among the visible ones that addBlock counts, but not among those indexOfBlock counts.
uint32_t BTBlockContainer::insertionIndex(uint32_t index) const
{
    if (index == 0)
        return 0;
    auto visible = blocks();
    uint32_t lasting = 0;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        if (isLasting(*visible[i]) && ++lasting == index)
            return static_cast<uint32_t>(i + 1);
    }
    return static_cast<uint32_t>(visible.size() + 1);
}

BlockList BTBlockContainer::blocksInRect(Rect rect) const
{
    BlockList hits;
    for (auto const& block : blocks()) {
        if (!block->frame().intersects(rect))
            continue;
        if (auto* host = dynamic_cast<BTCanvasHost*>(block.get())) {
            auto inner = host->blocksInRect(block->convertRectFromView(rect, this));
            hits.insert(hits.end(), inner.begin(), inner.end());
        } else {
            hits.push_back(block);
        }
    }
    return hits;
}

Rect BTBlockContainer::boundingRectOfBlocks(BlockList const& blocks) const
{
    Rect bounds;
    for (auto const& block : blocks)
        bounds = bounds.unionWith(block->convertRectToView(block->bounds(), this));
    return bounds;
}

void BTBlockContainer::addBlock(std::shared_ptr<BTBlock> block)
{
    addBlock(std::move(block), static_cast<uint32_t>(blocks().size()));
}

void BTBlockContainer::addBlock(std::shared_ptr<BTBlock> block, uint32_t index)
{
    if (!block)
        return;
    // A block that stands elsewhere records its way back first, so that undo takes it out of here before that.
    block->removeFromSuperview();
    registerUndoForInsertion(block);
    auto visible = blocks();
    if (index == 0)
        addSubview(block, platform::Ordering::Below, nullptr);
    else if (index <= visible.size())
        addSubview(block, platform::Ordering::Above, visible[index - 1].get());
    else
        addSubview(block, platform::Ordering::Above, visible.empty() ? nullptr : visible.back().get());
    if (auto* keeper = BTBlockKeeper::of(*this))
        keeper->releaseBlockRetainedForUndo(*block);
    block->setColor(_blockColor);
    if (!block->isHidden())
        layoutBlocks();
    postBlockCountDidChange(*block);
}

void BTBlockContainer::addBlocks(BlockList const& blocks, uint32_t index)
{
    auto start = std::min(index, static_cast<uint32_t>(this->blocks().size()));
    for (std::size_t i = 0; i < blocks.size(); ++i)
        addBlock(blocks[i], start + static_cast<uint32_t>(i));
}

void BTBlockContainer::addBlock(std::shared_ptr<BTBlock> block, uint32_t index, Animate animate)
{
    if (animate == Animate::No || !block) {
        addBlock(std::move(block), index);
        return;
    }
    // Out of any other place first: its neighbours there close up, and here it grows from where it will stand.
    block->removeFromSuperview();
    auto visible = blocks();
    Rect previous
        = index == 0 || visible.empty() ? Rect() : visible[std::min<std::size_t>(index, visible.size()) - 1]->frame();
    Rect place = layoutRectForBlock(*block, previous);
    {
        FlagScope prevent(_preventLayouting, true);
        block->setFrameOrigin(place.origin);
        block->setWidth(place.width());
        block->setHidden(true);
        addBlock(block, index);
    }
    block->setHidden(false, Animate::Yes);
}

// A placeholder is never wanted back: its insertion leaves nothing to undo.
void BTBlockContainer::registerUndoForInsertion(std::shared_ptr<BTBlock> const& block)
{
    auto* undo = undoManager();
    if (!undo || dynamic_cast<BTDummyBlock const*>(block.get()))
        return;
    undo->registerUndo(block.get(), [weak = std::weak_ptr<BTBlock>(block)] {
        if (auto b = weak.lock())
            b->removeFromSuperview();
    });
}

void BTBlockContainer::setBlocks(BlockList const& blocks)
{
    auto* undo = undoManager();
    // A placeholder still shrinking away from a drag is not brought back.
    auto old = blocksIncludingHidden();
    std::erase_if(old, [](auto const& block) { return dynamic_cast<BTDummyBlock const*>(block.get()); });
    if (undo)
        undo->registerUndo(this, [container = std::weak_ptr<BTBlockContainer>(sharedContainer()), old] {
            if (auto c = container.lock())
                c->setBlocks(old);
        });
    platform::UndoRegistrationPause pause(undo);
    for (auto const& block : blocksIncludingHidden())
        block->removeFromSuperview();
    for (auto const& block : blocks)
        addBlock(block);
}

void BTBlockContainer::didRemoveBlock(BTBlock& block)
{
    layoutBlocks();
    postBlockCountDidChange(block);
}

void BTBlockContainer::setAllBlocksSelected(bool selected)
{
    for (auto const& block : blocks())
        block->setSelected(selected);
}

BlockList BTBlockContainer::selectedBlocks() const
{
    BlockList selected;
    for (auto const& block : blocks()) {
        if (block->isSelected()) {
            selected.push_back(block);
        } else if (auto* host = dynamic_cast<BTCanvasHost*>(block.get())) {
            auto inner = host->selectedBlocks();
            selected.insert(selected.end(), inner.begin(), inner.end());
        }
    }
    return selected;
}

void BTBlockContainer::layoutBlocksWithAnimation(Animate animate)
{
    if (_preventLayouting)
        return;
    FlagScope prevent(_preventLayouting, true);
    auto* undo = undoManager();
    {
        platform::UndoRegistrationPause pause(undo);
        Rect previous;
        Rect placed;
        for (auto const& block : blocks()) {
            Rect place = layoutRectForBlock(*block, previous);
            block->setFrameOrigin(place.origin, animate);
            if (place.width() != block->animationEndSize().width && !(undo && undo->isUndoing()))
                block->setWidth(place.width());
            if (place.width() != 0 && place.height() != 0) {
                previous = place;
                placed = place.unionWith(placed);
            }
        }
        setFrameSizeWithBlockBounds(placed, animate);
    }
    if (animate == Animate::No)
        setNeedsDisplay();
}

void BTBlockContainer::setFrameSizeWithBlockBounds(Rect blockBounds, Animate animate)
{
    Size size = containerSizeForBlockBounds(blockBounds);
    if (auto* host = dynamic_cast<BTCanvasHost*>(superview())) {
        host->setContainerWidth(size.width, animate);
        return;
    }
    auto animator = this->animator();
    if (animate == Animate::No || !animator) {
        // Sized at once: a size animation started earlier must not carry the container back to its old end.
        if (auto running = animator ? animator->animationWithTarget(this) : nullptr)
            animator->unsetAnimation(*running);
        if (frame().size != size)
            setFrameSize(size);
        return;
    }
    auto animation = std::static_pointer_cast<BTViewAnimation>(animator->animationWithTarget(this));
    if (!animation) {
        animation = BTViewAnimation::make(animationTarget());
        animator->setAnimation(animation);
    }
    if (animation->endSize() != size) {
        animation->setEndSize(size);
        animation->setFinalSize(size);
    }
}

// The container's own animator would otherwise keep the container alive through its animation, and the two each
// other for good once the animator's timer is gone. The container empties its animator when it goes.
std::shared_ptr<platform::View> BTBlockContainer::animationTarget()
{
    if (_animator && animator() == _animator)
        return std::shared_ptr<platform::View>(std::shared_ptr<platform::View>(), this);
    return shared_from_this();
}

void BTBlockContainer::setDummy(std::shared_ptr<BTDummyBlock> dummy, uint32_t index, Animate animate)
{
    if (auto shown = shownDummy()) {
        auto visible = blocks();
        auto shownAt = static_cast<uint32_t>(std::find(visible.begin(), visible.end(), shown) - visible.begin());
        bool animated = animate == Animate::Yes && needsToAnimateDummyAtIndex(indexOfBlock(*shown) + 1);
        shown->removeFromSuperviewWithAnimation(animated ? Animate::Yes : Animate::No);
        // Gone at once, it no longer counts before the new index.
        if (!animated && index > shownAt)
            --index;
    }
    if (dummy) {
        bool animated = animate == Animate::Yes && needsToAnimateDummyAtIndex(index);
        addBlock(dummy, index, animated ? Animate::Yes : Animate::No);
    }
    _dummyBlock = dummy;
}

bool BTBlockContainer::needsToAnimateDummyAtIndex(uint32_t index)
{
    if (dynamic_cast<BTBlock*>(superview()))
        return true;
    auto animator = this->animator();
    return (animator && animator->isRunning()) || blocks().size() > index;
}

bool BTBlockContainer::index(uint32_t index, BTBlock const& block, BlockList const& blocks)
{
    if (blocks.empty())
        return false;
    if (index >= blocks.size())
        return blocks.back().get() == &block;
    if (blocks[index].get() == &block)
        return true;
    return index != 0 && blocks[index - 1].get() == &block;
}

bool BTBlockContainer::scrollIfNeeded(Point point)
{
    auto* clipView = dynamic_cast<platform::ClipView*>(superview());
    if (!clipView)
        return false;
    Rect visible = clipView->documentVisibleRect();
    Rect b = bounds();
    Point origin {scrolledStart(point.x, visible.minX(), visible.width(), b.maxX()),
        scrolledStart(point.y, visible.minY(), visible.height(), b.maxY())};
    if (origin == visible.origin)
        return false;
    platform::scrollPoint(*this, origin);
    return true;
}

// Selection and deletion.

void BTBlockContainer::mouseDown(platform::Event const& event)
{
    if (window())
        BTSelectionRectangleDrag(*this, event).exec();
}

namespace {

// Between the rectangles of two runs of blocks, when one lies wholly beside the other: from just past the one to
// just before the other.
Rect gapBetween(Rect a, Rect b)
{
    if (b.minX() > a.maxX())
        return Rect(a.maxX() + 1, a.minY(), 1, a.height()).unionWith(Rect(b.minX() - 1, b.minY(), 1, b.height()));
    if (a.minX() > b.maxX())
        return Rect(b.maxX() + 1, b.minY(), 1, b.height()).unionWith(Rect(a.minX() - 1, a.minY(), 1, a.height()));
    return Rect();
}

} // namespace

// Without a selection to keep, or with a band that touches nothing, there is no gap to fill: a band touching
// nothing keeps the selection as it was.
void BTBlockContainer::extendSelection(BlockList const& initialSelection, BlockList const& touched, bool continuous)
{
    setAllBlocksSelected(false);
    blocklist::setSelected(initialSelection, true);
    if (initialSelection.empty() || touched.empty()) {
        blocklist::setSelected(touched, true);
        return;
    }
    for (auto const& block : touched)
        block->setSelected(!block->isSelected());
    if (continuous) {
        Rect gap = gapBetween(boundingRectOfBlocks(initialSelection), boundingRectOfBlocks(touched));
        blocklist::setSelected(blocksInRect(gap), true);
    }
}

namespace {

bool isDeletionKey(platform::Event const& event)
{
    namespace KeyCode = platform::KeyCode;
    namespace ModifierFlag = platform::ModifierFlag;
    bool deletes = event.keyCode() == KeyCode::Delete || event.keyCode() == KeyCode::ForwardDelete;
    return deletes && !event.hasModifier(ModifierFlag::Command | ModifierFlag::Control | ModifierFlag::Option);
}

} // namespace

void BTBlockContainer::keyDown(platform::Event const& event)
{
    auto* window = this->window();
    if (!window || !isDeletionKey(event) || (dragOperationForSubBlock() & DragOperation::Move) == 0
        || selectedBlocks().empty()) {
        View::keyDown(event);
        return;
    }
    using platform::localizedString;
    auto alert = platform::Alert::make();
    alert->setMessageText(localizedString("BTDeleteSelectedBlocksTitle"));
    alert->setInformativeText(localizedString("BTDeleteSelectedBlocksMessage"));
    alert->addButtonWithTitle(localizedString("BTDeleteSelectedBlocksDelete"));
    alert->addButtonWithTitle(localizedString("BTCancel"));
    alert->beginSheet(*window, [container = std::weak_ptr<BTBlockContainer>(sharedContainer())](int button) {
        if (auto c = container.lock())
            c->deleteConfirmationPanelDidEnd(button);
    });
}

void BTBlockContainer::deleteConfirmationPanelDidEnd(int buttonIndex)
{
    auto selected = selectedBlocks();
    if (buttonIndex != 0 || selected.empty())
        return;
    // Named where the blocks record their removal.
    if (auto* undo = selected.front()->undoManager())
        undo->setActionName(platform::localizedString("BTDeleteUndoActionName"));
    blocklist::removeFromSuperview(selected);
}

// The drag destination.

std::shared_ptr<BTDummyBlock> BTBlockContainer::shownDummy() const
{
    auto dummy = dummyBlock();
    return dummy && dummy->superview() == this ? dummy : nullptr;
}

// A drop into a container inside a dragged block would put that block inside itself.
bool BTBlockContainer::acceptsDrag(BTBlock const& source, Point point) const
{
    auto const& dragged = source.draggingBlocks();
    bool inside
        = std::any_of(dragged.begin(), dragged.end(), [this](auto const& b) { return isDescendantOf(b.get()); });
    return !inside && acceptsBlock(source, point);
}

DragOperationMask BTBlockContainer::draggingEntered(DraggingInfo const& info)
{
    auto* source = sourceBlock(info);
    Point point = convertPointFromView(info.draggingLocation(), nullptr);
    // The drag has just begun on the source, in its own container.
    if (source && source->container() == this && offers(info, DragOperation::Move) && !source->isHidden()
        && mouseInRect(point, source->frame()))
        makeWayForDraggedBlocks(*source, point);
    return draggingUpdated(info);
}

// The dragged blocks give their place to a placeholder at once, without the gap closing first. It takes the half
// under the pointer now: an update that scrolls revises nothing, and a drop may follow before any other.
void BTBlockContainer::makeWayForDraggedBlocks(BTBlock const& source, Point point)
{
    auto const& dragged = source.draggingBlocks();
    auto first = std::find_if(dragged.begin(), dragged.end(), [this](auto const& b) { return b->container() == this; });
    uint32_t index = indexOfBlock(first != dragged.end() ? **first : source);
    {
        FlagScope prevent(_preventLayouting, true);
        blocklist::setHidden(dragged, true);
    }
    auto dummy = BTDummyBlock::make(dragged);
    dummy->setPosition(proposedPositionOfBlock(*dummy, point));
    setDummy(dummy, index, Animate::No);
}

DragOperationMask BTBlockContainer::draggingUpdated(DraggingInfo const& info)
{
    auto* source = sourceBlock(info);
    if (!source)
        return DragOperation::None;
    Point point = convertPointFromView(info.draggingLocation(), nullptr);
    if (scrollIfNeeded(point))
        return info.draggingSourceOperationMask();
    if (!acceptsDrag(*source, point))
        return DragOperation::None;
    reviseDummy(*source, point);
    auto operation = BTBlockDrop(*this, *source, info.draggingSourceOperationMask()).operation();
    // Blocks that will be, or are being, hidden count as hidden.
    bool hidden = source->animationHiddenStateAtEnd();
    if (operation == DragOperation::Move && !hidden)
        blocklist::setHidden(source->draggingBlocks(), true, Animate::Yes);
    else if (operation == DragOperation::Copy && hidden)
        blocklist::setHidden(source->draggingBlocks(), false, Animate::Yes);
    return operation;
}

// While the pointer stays over the placeholder, or just after it, the placeholder stays and only takes the half
// under the pointer; a placeholder still growing or shrinking is left alone.
void BTBlockContainer::reviseDummy(BTBlock const& source, Point point)
{
    auto shown = shownDummy();
    if (shown && shown->inAnimation())
        return;
    uint32_t index = proposedIndexOfBlock(source, point);
    if (shown && BTBlockContainer::index(index, *shown, blocks())) {
        shown->setPosition(proposedPositionOfBlock(*shown, point));
        return;
    }
    auto dummy = BTDummyBlock::make(source.draggingBlocks());
    dummy->setPosition(proposedPositionOfBlock(*dummy, point));
    setDummy(dummy, index, Animate::Yes);
}

// The next container entered decides again whether the dragged blocks show.
void BTBlockContainer::draggingExited(DraggingInfo const& info)
{
    auto* source = sourceBlock(info);
    if (source && isDescendantOf(source))
        return;
    setDummy(nullptr, 0, Animate::Yes);
}

bool BTBlockContainer::prepareForDragOperation(DraggingInfo const&)
{
    return shownDummy() != nullptr;
}

bool BTBlockContainer::performDragOperation(DraggingInfo const& info)
{
    auto dummy = shownDummy();
    uint32_t index = dummy ? indexOfBlock(*dummy) : 0;
    int32_t position = dummy ? dummy->position() : BTBlock::plusHalf;
    setDummy(nullptr, 0, Animate::No);
    auto* source = sourceBlock(info);
    if (!dummy || !source || !acceptsDrag(*source, convertPointFromView(info.draggingLocation(), nullptr)))
        return false;
    auto dropped = BTBlockDrop(*this, *source, info.draggingSourceOperationMask()).perform(index, position);
    if (dropped.empty())
        return false;
    concludeDrop(dropped);
    return true;
}

Rect BTBlockContainer::layoutRectForBlock(BTBlock const&, Rect) const
{
    return Rect();
}

Size BTBlockContainer::containerSizeForBlockBounds(Rect) const
{
    return bounds().size;
}

void BTBlockContainer::drawRect(platform::GraphicsContext& context, Rect)
{
    auto panel = panelPath();
    context.fill(panel, platform::Color::whiteColor());
    context.stroke(panel, platform::Color::lightGrayColor());
}

// The left and bottom edges lie on half points, the right and top edges one point inside the bounds.
platform::BezierPath BTBlockContainer::panelPath() const
{
    using platform::Point;
    float w = bounds().width();
    float h = bounds().height();
    float c = _cornerWidth;
    platform::BezierPath path;
    path.moveToPoint(Point {c, 0.5f});
    path.lineToPoint(Point {w - c - 1, 0.5f});
    path.appendBezierPathWithArcFromPoint(Point {w - 1, 0.5f}, Point {w - 1, 0.5f + c}, c);
    path.lineToPoint(Point {w - 1, h - c - 1});
    path.appendBezierPathWithArcFromPoint(Point {w - 1, h - 1}, Point {w - c - 1, h - 1}, c);
    path.lineToPoint(Point {0.5f + c, h - 1});
    path.appendBezierPathWithArcFromPoint(Point {0.5f, h - 1}, Point {0.5f, h - c - 1}, c);
    path.lineToPoint(Point {0.5f, 0.5f + c});
    path.appendBezierPathWithArcFromPoint(Point {0.5f, 0.5f}, Point {0.5f + c, 0.5f}, c);
    return path;
}

void BTBlockContainer::postBlockCountDidChange(BTBlock const& block)
{
    if (!dynamic_cast<BTDummyBlock const*>(&block))
        platform::NotificationCenter::defaultCenter().postNotification(blockCountDidChangeNotification, this);
}
