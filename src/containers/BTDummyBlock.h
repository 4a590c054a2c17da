#pragma once

#include "blocks/BTBlock.h"

// The placeholder that shows where dragged blocks would land: as wide as they are together, in both halves when
// they need it, drawn as their light grey silhouette. Its changes record no undo.
class BTDummyBlock : public BTBlock {
public:
    static std::shared_ptr<BTDummyBlock> make(BlockList blocks)
    {
        return std::make_shared<BTDummyBlock>(std::move(blocks));
    }
    explicit BTDummyBlock(BlockList blocks);

    BlockList const& blocks() const { return _blocks; }
    bool allowsDoubleSize() const override { return _allowsDoubleSize; }
    void setAllowsDoubleSize(bool allows) { _allowsDoubleSize = allows; }
    platform::UndoManager* undoManager() const override { return nullptr; }
    // It is no block one can pick up, flip or resize: the pointer goes through it to what lies below.
    platform::View* hitTest(platform::Point) override { return nullptr; }
    // In one half it fills its bounds; across both, each dragged block shows in its own half, at its share of
    // the width.
    void drawRect(platform::GraphicsContext& context, platform::Rect dirtyRect) override;

private:
    BlockList _blocks;
    bool _allowsDoubleSize = false;
};
