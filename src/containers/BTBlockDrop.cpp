#include "containers/BTBlockDrop.h"

#include "blocks/BlockList.h"
#include "containers/BTBlockContainer.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/undo/UndoManager.h"
#include "util/ViewLookups.h"

using platform::DragOperation::Copy;
using platform::DragOperation::Move;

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
    // The placeholder's index counts the blocks that stay; insertions count every visible one.
    _container.addBlocks(dropped, _container.insertionIndex(index));
    if (position == BTBlock::bothHalves)
        blocklist::setPosition(dropped, position);
    else
        for (auto const& block : dropped)
            block->setPosition(position);
    return dropped;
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
