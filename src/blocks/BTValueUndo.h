#pragma once

#include <memory>

#include "platform/resources/LocalizedStrings.h"
#include "platform/undo/UndoManager.h"

// Names the user's step with the localized text of actionNameKey and records setter(old) as its undo, on the
// block's undo manager; nothing for a block in no window. Undoing goes through the same setter, which records the
// redo the same way. The action holds the block weakly: it only changes a value of a block that others keep.
template <typename Block, typename Value>
void registerUndoForValue(Block& block, char const* actionNameKey, void (Block::*setter)(Value), Value old)
{
    auto* undo = block.undoManager();
    if (!undo)
        return;
    undo->setActionName(platform::localizedString(actionNameKey));
    std::weak_ptr<Block> weak = std::static_pointer_cast<Block>(block.shared_from_this());
    undo->registerUndo(&block, [weak, setter, old] {
        if (auto b = weak.lock())
            ((*b).*setter)(old);
    });
}
