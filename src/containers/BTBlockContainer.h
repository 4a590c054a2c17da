#pragma once

#include <cstdint>
#include <memory>

#include "animation/Animate.h"
#include "blocks/BTBlock.h"
#include "platform/drag/DraggingDestination.h"
#include "platform/graphics/BezierPath.h"

class BTAnimator;
class BTDummyBlock;

// The view that holds blocks in order, places them, sizes itself to them and draws a rounded panel behind them.
// Its blocks are its block subviews that are not hidden, back to front; hidden ones stay in place taking no room.
// The kinds of container differ only in the hooks. Blocks dragged over it show where they would land, and a drop
// moves them in within one document and copies them in otherwise, as one undo step. Main thread only.
class BTBlockContainer : public platform::View, public platform::DraggingDestination {
public:
    static constexpr char const* blockCountDidChangeNotification = "BTBlockContainerBlockCountDidChangedNotification";
    static constexpr uint32_t notFound = 2147483647;

    static std::shared_ptr<BTBlockContainer> make(platform::Rect frame = {})
    {
        return std::make_shared<BTBlockContainer>(frame);
    }
    explicit BTBlockContainer(platform::Rect frame = {});
    ~BTBlockContainer() override;
    std::shared_ptr<BTBlockContainer> sharedContainer()
    {
        return std::static_pointer_cast<BTBlockContainer>(shared_from_this());
    }

    std::optional<platform::Color> const& blockColor() const { return _blockColor; }
    // Every visible block takes it now, and every block that enters later.
    void setBlockColor(std::optional<platform::Color> color);
    float cornerWidth() const { return _cornerWidth; }
    void setCornerWidth(float width) { _cornerWidth = width; }
    // The document's undo manager; the one set here when the container's window belongs to no document. The one who
    // sets it keeps it alive for as long as the container.
    platform::UndoManager* undoManager() const override;
    void setUndoManager(platform::UndoManager* undoManager) { _undoManager = undoManager; }
    // Shared by every container nested in the blocks of one top-level container; made on first use.
    std::shared_ptr<BTAnimator> animator();
    bool acceptsFirstResponder() const override { return true; }

    BlockList blocks() const;
    BlockList blocksIncludingHidden() const;
    // The place among the blocks that stay visible once running animations end; notFound when absent.
    uint32_t indexOfBlock(BTBlock const& block) const;
    // The index for addBlock that puts a block where indexOfBlock would then answer index: right behind the index-th
    // block that stays, whatever stands there on its way out meanwhile.
    uint32_t insertionIndex(uint32_t index) const;
    BlockList blocksInRect(platform::Rect rect) const;
    platform::Rect boundingRectOfBlocks(BlockList const& blocks) const;
    void addBlock(std::shared_ptr<BTBlock> block);
    // Index 0 puts the block first; an index past the visible blocks appends it. Records its removal as undo; a block
    // that stands elsewhere leaves there first.
    void addBlock(std::shared_ptr<BTBlock> block, uint32_t index);
    void addBlocks(BlockList const& blocks, uint32_t index);
    // With animation the block grows into its place while the blocks behind it make room.
    void addBlock(std::shared_ptr<BTBlock> block, uint32_t index, Animate animate);
    // Replaces every block, hidden ones included, as one undoable change.
    void setBlocks(BlockList const& blocks);
    // Called by a block that has just left the container.
    void didRemoveBlock(BTBlock& block);
    void setAllBlocksSelected(bool selected);
    // A visible container block that is not selected contributes its own selected blocks, to any depth.
    BlockList selectedBlocks() const;

    void layoutBlocks() { layoutBlocksWithAnimation(Animate::No); }
    // Requests made while a layout runs are ignored; widths are left alone while undoing.
    void layoutBlocksWithAnimation(Animate animate);
    bool preventLayouting() const { return _preventLayouting; }
    void setPreventLayouting(bool prevent) { _preventLayouting = prevent; }
    // Without animation the size is taken at once and a size animation still running is dropped.
    void setFrameSizeWithBlockBounds(platform::Rect blockBounds, Animate animate);

    // The drop placeholder shown here, or none.
    std::shared_ptr<BTDummyBlock> dummyBlock() const { return _dummyBlock.lock(); }
    // Takes away the placeholder shown and puts dummy (or none) at index among the visible blocks; each change is
    // animated, when asked, only where something else moves with it. Nothing of it is recorded for undo.
    void setDummy(std::shared_ptr<BTDummyBlock> dummy, uint32_t index, Animate animate);
    // Whether a placeholder appearing or leaving at index moves anything else: a running animation, a container
    // block that changes its width, or blocks at or behind the index.
    bool needsToAnimateDummyAtIndex(uint32_t index);
    // Whether block stands at index or just before it in blocks (the last block for an index past the end).
    static bool index(uint32_t index, BTBlock const& block, BlockList const& blocks);
    // Scrolls 2 points towards an edge of the visible part that point (container coordinates) is within 30 points
    // of, never past the container's ends; answers whether it scrolled. Only the document view of a scroll view
    // scrolls. The periodic updates of a drag or a rubber band keep it going while the pointer rests.
    bool scrollIfNeeded(platform::Point point);

    // A press on the panel draws a rubber band that selects the blocks it touches; Shift or Command (Ctrl) keep
    // the selection and toggle what the band touches, Shift alone also fills the gap on a canvas that allows it.
    void mouseDown(platform::Event const& event) override;
    // Recomputes the container's whole selection from the one the band began with and the blocks under the band.
    void extendSelection(BlockList const& initialSelection, BlockList const& touched, bool continuous);
    // Delete or BackSpace offers to delete the selection, in a sheet, where blocks may be moved out; any other key
    // goes on along the responder chain.
    void keyDown(platform::Event const& event) override;
    // The sheet's answer: its default button deletes the blocks selected now, each recording its return.
    void deleteConfirmationPanelDidEnd(int buttonIndex);

    // Drags of blocks: a placeholder shows where they would land (at once in their own container when the drag
    // begins there), the blocks make way while they would move, and a drop puts them in. Never into a container
    // that lies inside one of the dragged blocks.
    platform::DragOperationMask draggingEntered(platform::DraggingInfo const& info) override;
    platform::DragOperationMask draggingUpdated(platform::DraggingInfo const& info) override;
    void draggingExited(platform::DraggingInfo const& info) override;
    // Only where a placeholder stands.
    bool prepareForDragOperation(platform::DraggingInfo const& info) override;
    bool performDragOperation(platform::DraggingInfo const& info) override;
    // They keep the scrolling near an edge going while the pointer rests.
    bool wantsPeriodicDraggingUpdates() const override { return true; }

    // A white panel with rounded corners of the corner width, outlined in light grey; the block colour plays no part.
    void drawRect(platform::GraphicsContext& context, platform::Rect dirtyRect) override;

    // Hooks of the kinds.
    // Where block goes after the previous placed block (the zero rectangle for the first); an empty rectangle
    // takes no room. The base places nothing.
    virtual platform::Rect layoutRectForBlock(BTBlock const& block, platform::Rect previous) const;
    // The container's size for the rectangle enclosing the placed blocks; the base keeps its size.
    virtual platform::Size containerSizeForBlockBounds(platform::Rect blockBounds) const;
    virtual bool allowsContinuousSelection() const { return false; }
    virtual bool acceptsBlock(BTBlock const&, platform::Point) const { return false; }
    virtual uint32_t proposedIndexOfBlock(BTBlock const&, platform::Point) const { return 0; }
    virtual int32_t proposedPositionOfBlock(BTBlock const&, platform::Point) const { return BTBlock::plusHalf; }
    virtual void concludeDrop(BlockList const&) { }
    // Move (16) and delete (32).
    virtual uint32_t dragOperationForSubBlock() const { return 16 | 32; }

private:
    // Whether a block stays visible once its animation ends.
    static bool isLasting(BTBlock const& block);
    void registerUndoForInsertion(std::shared_ptr<BTBlock> const& block);
    std::shared_ptr<platform::View> animationTarget();
    platform::BezierPath panelPath() const;
    std::shared_ptr<BTDummyBlock> shownDummy() const;
    bool acceptsDrag(BTBlock const& source, platform::Point point) const;
    void makeWayForDraggedBlocks(BTBlock const& source, platform::Point point);
    void reviseDummy(BTBlock const& source, platform::Point point);
    void postBlockCountDidChange(BTBlock const& block);

    std::optional<platform::Color> _blockColor;
    float _cornerWidth = 10;
    // Kept alive by being a subview.
    std::weak_ptr<BTDummyBlock> _dummyBlock;
    bool _preventLayouting = false;
    platform::UndoManager* _undoManager = nullptr;
    std::shared_ptr<BTAnimator> _animator;
};
