#pragma once

#include <memory>

#include "containers/BTBlockContainer.h"

// The container that offers blocks: rows from the top down, like words in a paragraph, growing downwards in its
// scroll view. A block toolbox hands out copies and keeps its own blocks; the toolbox of kept sounds takes drops.
// Main thread only.
class BTToolbox : public BTBlockContainer {
public:
    static constexpr float margin = 12;

    static std::shared_ptr<BTToolbox> make(platform::Rect frame = {}) { return std::make_shared<BTToolbox>(frame); }
    using BTBlockContainer::BTBlockContainer;

    bool duplicateBlockWhenDragged() const { return _duplicateBlockWhenDragged; }
    void setDuplicateBlockWhenDragged(bool duplicates) { _duplicateBlockWhenDragged = duplicates; }
    bool acceptsDrop() const { return _acceptsDrop; }
    void setAcceptsDrop(bool accepts) { _acceptsDrop = accepts; }
    bool isFlipped() const override { return true; }

    platform::Rect layoutRectForBlock(BTBlock const& block, platform::Rect previous) const override;
    platform::Size containerSizeForBlockBounds(platform::Rect blockBounds) const override;
    bool acceptsBlock(BTBlock const&, platform::Point) const override { return _acceptsDrop; }
    // Before or after the block whose surround holds the point: by halves across, or up and down where the
    // dragged block could not stand beside it.
    uint32_t proposedIndexOfBlock(BTBlock const& block, platform::Point point) const override;
    int32_t proposedPositionOfBlock(BTBlock const&, platform::Point) const override { return BTBlock::plusHalf; }
    // Copy only when it hands out copies: its blocks can then be neither moved nor deleted.
    uint32_t dragOperationForSubBlock() const override;

private:
    bool _duplicateBlockWhenDragged = false;
    bool _acceptsDrop = false;
};
