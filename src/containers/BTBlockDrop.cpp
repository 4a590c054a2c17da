#include "containers/BTBlockDrop.h"

#include "blocks/BlockList.h"
#include "containers/BTBlockContainer.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/undo/UndoManager.h"
#include "util/ViewLookups.h"

using platform::DragOperation::Copy;
using platform::DragOperation::Move;

namespace {

// Undoing sets the block back to from, and records the way to to again for redo.
void registerUndoForWidth(platform::UndoManager& undo, std::shared_ptr<BTBlock> const& block, float from, float to)
{
    undo.registerUndo(block.get(), [&undo, weak = std::weak_ptr<BTBlock>(block), from, to] {
        auto b = weak.lock();
        if (!b)
            return;
        registerUndoForWidth(undo, b, to, from);
        platform::UndoRegistrationPause pause(&undo);
        b->setWidth(from);
    });
}

std::vector<float> finalWidths(BlockList const& blocks)
{
    std::vector<float> widths;
    for (auto const& block : blocks)
        widths.push_back(block->animationFinalSize().width);
    return widths;
}

} // namespace

BTBlockDrop::BTBlockDrop(BTBlockContainer& container, BTBlock& source, platform::DragOperationMask offered)
    : _container(container)
    , _source(source)
    , _offered(offered)
{
}

// Blocks in no window belong to no document, and are never moved.
bool BTBlockDrop::movesWithinDocument() const
{
    auto* document = util::document(_container);
    return (_offered & Move) && document && document == util::document(_source);
}

platform::DragOperationMask BTBlockDrop::operation() const
{
    if (movesWithinDocument())
        return Move;
    return _offered & Copy;
}

BlockList BTBlockDrop::perform(uint32_t index, int32_t position)
{
    auto op = operation();
    if (op == platform::DragOperation::None)
        return {};
    nameUndoAction(op == Move ? "BTMoveUndoActionName" : "BTCopyUndoActionName");
    BlockList dropped = op == Move ? moveDraggedBlocks() : copiesOfDraggedBlocks();
    blocklist::setHidden(dropped, false);
    auto widths = finalWidths(dropped);
    // The placeholder's index counts the blocks that stay; insertions count every visible one.
    _container.addBlocks(dropped, _container.insertionIndex(index));
    if (position == BTBlock::bothHalves)
        blocklist::setPosition(dropped, position);
    else
        for (auto const& block : dropped)
            block->setPosition(position);
    registerUndoForFitting(dropped, widths);
    return dropped;
}

// A container that fits blocks to its rows or to its own width changes them while it lays them out, which records
// nothing; undo must bring each block back at the width it had.
void BTBlockDrop::registerUndoForFitting(BlockList const& dropped, std::vector<float> const& widths)
{
    auto* undo = _container.undoManager();
    if (!undo)
        return;
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        float fitted = dropped[i]->animationFinalSize().width;
        if (fitted != widths[i])
            registerUndoForWidth(*undo, dropped[i], widths[i], fitted);
    }
}

// Each leaves the container where it stands (nested canvases included), which records its way back.
BlockList BTBlockDrop::moveDraggedBlocks()
{
    BlockList blocks = _source.draggingBlocks();
    blocklist::removeFromSuperview(blocks);
    return blocks;
}

// Blocks that grow back into view or shrink out of it during the drag are copied at their full widths.
BlockList BTBlockDrop::copiesOfDraggedBlocks() const
{
    auto const& originals = _source.draggingBlocks();
    BlockList copies = blocklist::deepCopy(originals);
    for (std::size_t i = 0; i < copies.size(); ++i)
        copies[i]->setWidth(originals[i]->animationFinalSize().width);
    blocklist::setSelected(copies, false);
    return copies;
}

void BTBlockDrop::nameUndoAction(char const* key)
{
    if (auto* undo = _container.undoManager())
        undo->setActionName(platform::localizedString(key));
}
