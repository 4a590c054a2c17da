#pragma once

#include <memory>

#include "blocks/BTBlock.h"
#include "containers/BTCanvasHost.h"
#include "platform/drag/DraggingDestination.h"

class BTWaveCanvas;

// The distances of a container block's inner canvas from the block's edges.
struct BTInsets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// A block with a wave canvas of its own inside, whose blocks it treats as one unit: the base of the loop and fade
// blocks, never made by itself. Its width is what the inner canvas needs plus the strips beside it, which hold
// the kind's controls; the user cannot resize it. Selection and colour pass down to the inner blocks, and the inner
// canvas takes blocks in its minus half exactly while the block stands in both halves. Drags of blocks over the
// block go to the inner canvas, unless the block is one of the dragged blocks or lies inside one: then they pass to
// the container around it. Main thread only.
class BTContainerBlock : public BTBlock, public BTCanvasHost, public platform::DraggingDestination {
public:
    BTInsets canvasInsets() const { return _insets; }
    BTWaveCanvas& canvas() const { return *_canvas; }
    BlockList blocks() const;
    // Replaces the inner blocks as one undoable change.
    void setBlocks(BlockList const& blocks);

    // The inner canvas's blocks need this width; the block's container makes room for the change.
    void setContainerWidth(float width, Animate animate) override;
    BlockList selectedBlocks() const override;
    // The inner blocks that the rectangle touches when, clipped to the block, it lies within the inner canvas;
    // otherwise the block itself, or nothing when it misses the block.
    BlockList blocksInRect(platform::Rect rect) const override;

    void setSelected(bool selected) override;
    void setColor(std::optional<platform::Color> color) override;
    void setPosition(int32_t position) override;
    // Directly in a top-level container (or in none) it may; inside another container block only while that one
    // stands in both halves.
    bool allowsDoubleSize() const override;

    // The drag destination: what the inner canvas answers.
    platform::DragOperationMask draggingEntered(platform::DraggingInfo const& info) override;
    platform::DragOperationMask draggingUpdated(platform::DraggingInfo const& info) override;
    void draggingExited(platform::DraggingInfo const& info) override;
    bool prepareForDragOperation(platform::DraggingInfo const& info) override;
    bool performDragOperation(platform::DraggingInfo const& info) override;
    void concludeDragOperation(platform::DraggingInfo const& info) override;
    bool wantsPeriodicDraggingUpdates() const override;
    // Never into itself, nor into a container block nested in what is dragged, nor while the container holding
    // it takes no blocks.
    bool takesDragsFromSource(platform::DraggingSource const& source) const override;

    // The inner canvas follows every change of size.
    using BTBlock::setFrameSize;
    void setFrameSize(platform::Size size) override;
    // The strips in the kind's colour, framed in black, darkened when selected; the inner canvas and the controls
    // draw themselves.
    void drawRect(platform::GraphicsContext& context, platform::Rect dirtyRect) override;
    std::string description() const override;

    // The inner canvas's blocks after the base block's keys.
    void encode(platform::KeyedArchiver& archiver) const override;
    void decode(BTBlockDecoder& decoder) override;

protected:
    explicit BTContainerBlock(BTInsets insets);
    // Puts the inner canvas, and the kind's controls, in place for the block's bounds.
    virtual void layoutSubviews();
    virtual platform::Color stripColor() const = 0;
    // The inner blocks are copied one by one, so nested container blocks are copied to any depth.
    void copyStateFrom(BTBlock const& source) override;

private:
    platform::Rect canvasRect() const;

    BTInsets _insets;
    std::shared_ptr<BTWaveCanvas> _canvas; // one of the block's subviews
};
