#pragma once

#include <cstdint>
#include <vector>

#include "blocks/BTBlock.h"
#include "platform/drag/DragOperation.h"

class BTBlockContainer;

// What a drag of blocks would do in a container, and the drop that does it: the dragged blocks themselves move
// within one document; elsewhere, or when only copying is offered, copies of them go in. Main thread only.
class BTBlockDrop {
public:
    // source is the block on which the drag started; offered, what the drag offers now.
    BTBlockDrop(BTBlockContainer& container, BTBlock& source, platform::DragOperationMask offered);

    // Move, Copy, or None when neither can be done here.
    platform::DragOperationMask operation() const;
    // Puts the blocks in at index, in the position of the placeholder that stood there, as one named undo step;
    // answers the blocks now in the container, none when the drop cannot be done.
    BlockList perform(uint32_t index, int32_t position);

private:
    bool movesWithinDocument() const;
    BlockList moveDraggedBlocks();
    BlockList copiesOfDraggedBlocks() const;
    void nameUndoAction(char const* key);
    void registerUndoForFitting(BlockList const& dropped, std::vector<float> const& widths);

    BTBlockContainer& _container;
    BTBlock& _source;
    platform::DragOperationMask _offered;
};
