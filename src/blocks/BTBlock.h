#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/Animate.h"
#include "platform/archive/Archivable.h"
#include "platform/drag/DraggingSource.h"
#include "platform/graphics/Color.h"
#include "platform/view/View.h"
#include "synthesis/BTRowPiece.h"

namespace platform {
class Control;
class Event;
class Image;
} // namespace platform

class BTAnimator;
class BTBlock;
class BTBlockContainer;
class BTBlockDecoder;
class BTViewAnimation;

// An ordered list of blocks; the group operations on it are in BlockList.h.
using BlockList = std::vector<std::shared_ptr<BTBlock>>;

// The base of every block: a view whose width stands for a stretch of time and whose content, drawn by each kind,
// for a piece of a curve. Its container sets its origin; its height follows its position. Every change the user
// can make records its reverse with the undo manager of the block's document, and none is recorded for a block in
// no window. A block is also the source of the drags that start on it, and it is stored in project files under its
// class name. Main thread only.
class BTBlock : public platform::View, public BTRowPiece, public platform::DraggingSource, public platform::Archivable {
public:
    // What a drag of blocks declares; it carries no data: destinations ask the source for its blocks.
    static constexpr char const* pasteboardType = "BTBlockPboardType";

    static float height() { return 50.0f; }
    static float defaultWidth() { return 50.0f; }
    static float tabWidth() { return 8.0f; }

    // Positions: the block straddles the centre line, stands above it, or hangs below it.
    static constexpr int32_t bothHalves = 1;
    static constexpr int32_t plusHalf = 2;
    static constexpr int32_t minusHalf = 3;

    static std::shared_ptr<BTBlock> make() { return std::make_shared<BTBlock>(); }
    // Refused: blocks are made with make(), which gives them their size.
    [[noreturn]] static std::shared_ptr<BTBlock> make(platform::Rect frame);
    BTBlock();

    // A new block of the same kind in no container, made as make() makes it and given this block's width,
    // resizable flag, position, flip, colour and selection; kinds add their own state.
    std::shared_ptr<BTBlock> copy() const;
    virtual std::string description() const;

    // The stored form: the base block's keys, then each kind's own.
    std::vector<std::string> archiveClassChain() const override;
    void encode(platform::KeyedArchiver& archiver) const override;
    // Gives a block made as new the stored values through the ordinary setters, base class first.
    virtual void decode(BTBlockDecoder& decoder);

    float width() const override { return frame().width(); }
    // The base block makes no sound; every kind that can stand on a canvas answers its generator.
    std::unique_ptr<BTSynthesizer> synthesizerWithSampleCount(uint32_t) const override { return nullptr; }
    // Never below the minimum width; joins a running animation.
    void setWidth(float width);
    void setWidthWithoutMinValueCheck(float width);
    float minWidth() const { return _minWidth; }
    // A minimum above the width widens the block. Undoable, so that undo can give back a width below it.
    void setMinWidth(float minWidth);

    // The block's mirroring (not View::isFlipped, which flips its coordinates).
    bool flipped() const { return _flipped; }
    virtual void setFlipped(bool flipped);
    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected);
    bool isResizable() const { return _resizable; }
    void setResizable(bool resizable);
    int32_t position() const { return _position; }
    // Throws for bothHalves when the kind does not allow double size; then nothing changes.
    virtual void setPosition(int32_t position);
    virtual bool allowsDoubleSize() const { return false; }
    std::optional<platform::Color> const& color() const { return _color; }
    // Redraws every time, even for the same colour.
    virtual void setColor(std::optional<platform::Color> color);
    float opacity() const { return _opacity; }
    void setOpacity(float opacity);
    std::string const& helpAnchor() const { return _helpAnchor; }
    void setHelpAnchor(std::string anchor) { _helpAnchor = std::move(anchor); }
    bool usesCachedImage() const { return _usesCachedImage; }
    void setUsesCachedImage(bool uses);
    bool needsToUpdateCachedImage() const { return _needsToUpdateCache; }
    void setNeedsToUpdateCachedImage(bool needs) { _needsToUpdateCache = needs; }

    // Joins a running animation; otherwise a hidden block keeps its width and its container leaves it out.
    void setHidden(bool hidden) override;
    void setHidden(bool hidden, Animate animate);

    // The superview when it is a block container, and the outermost block container above the block.
    BTBlockContainer* container() const;
    BTBlockContainer* rootContainer() const;
    // Records how to put the block back at its index and has the document keep it alive meanwhile. What animates the
    // block, or views inside it, ends at once with its end state.
    void removeFromSuperview() override;
    void removeFromSuperviewWithAnimation(Animate animate);

    // The document's; none for a block in no window, even inside a container with an undo manager of its own.
    platform::UndoManager* undoManager() const override;

    // The animation of the block runs on its root container's animator.
    std::shared_ptr<BTAnimator> animator() const;
    std::shared_ptr<BTViewAnimation> currentAnimation() const;
    bool inAnimation() const { return currentAnimation() != nullptr; }
    using View::setFrameOrigin;
    using View::setFrameSize;
    void setFrameOrigin(platform::Point origin, Animate animate);
    void setFrameSize(platform::Size size, Animate animate);
    // What the block will be once its animation ends; its frame and flags when none runs.
    platform::Point animationEndOrigin() const;
    platform::Size animationEndSize() const;
    platform::Size animationFinalSize() const;
    bool animationHiddenStateAtEnd() const;
    bool animationRemovedAtEnd() const;

    // The face: the "block" image, the kind's content, the outline and the tab, or else the cached picture when
    // the block uses it or is translucent; darkened on top when selected.
    void drawRect(platform::GraphicsContext& context, platform::Rect dirtyRect) override;
    // The kind's content, in the block's own coordinates.
    virtual void draw(platform::GraphicsContext&) { }
    // The strip along the right edge that resizes the block, and whether a point of the block's own lies in it.
    platform::Rect tabRect() const;
    bool pointInTab(platform::Point point) const;

    // The resize cursor over the tab of a resizable block.
    void resetCursorRects() override;

    // A new picture of the block at its frame's size, drawn directly from a copy (so selected means darkened),
    // at the pixel density of the block's window.
    std::shared_ptr<platform::Image> image() const;
    // Device pixels per point of the window the block is in; 1 in none.
    float backingScaleFactor() const;
    // The picture the block is drawn from when it uses one; none before the first such drawing.
    std::shared_ptr<platform::Image> const& cachedImage() const { return _cachedImage; }
    void recacheImage();

    // A press on the tab resizes the block (or the selection it belongs to) until the release; a release elsewhere
    // is a click that flips it; a drag starts dragging it.
    void mouseDown(platform::Event const& event) override;
    // The help button's action: opens the help page at the block's help anchor. The sender plays no part.
    void showHelp(platform::Control& sender);

    // The blocks carried by a drag that started on this block, while it runs; none otherwise.
    BlockList const& draggingBlocks() const { return _draggingBlocks; }
    // The container the block lies in decides what may be done with it; nothing outside the program, outside a
    // container or outside a window.
    platform::DragOperationMask draggingSourceOperationMaskForLocal(bool isLocal) const override;

protected:
    // A kind's class names from its own to "BTBlock", followed by those of the view it is.
    static std::vector<std::string> classChain(std::initializer_list<char const*> names);
    // Each kind answers a new block of its own kind, made as its make() makes it.
    virtual std::shared_ptr<BTBlock> makeBlockOfSameKind() const { return make(); }
    // Kinds take over their own state after the base's.
    virtual void copyStateFrom(BTBlock const& source);
    // A press released without a drag, away from the tab: flips the block, as one step named for the flip. Kinds
    // may give a click another meaning.
    virtual void clicked();
    // Runs the drag of the block, and of the selection it belongs to, from the first drag event of a press; when
    // it has ended, the dragged blocks show again wherever they are.
    virtual void startDraggingWithEvent(platform::Event const& event);

private:
    std::shared_ptr<BTBlock> sharedBlock() { return std::static_pointer_cast<BTBlock>(shared_from_this()); }
    std::weak_ptr<BTBlock> weakBlock() { return sharedBlock(); }
    std::shared_ptr<BTViewAnimation> runningOrNewAnimation();
    void layoutContainer();
    void drawDirectly(platform::GraphicsContext& context);
    void drawCachedImage(platform::GraphicsContext& context);
    void setWidthWithEvent(platform::Event const& event);
    BlockList blocksOfGesture();
    void resizeKeepingScrollPosition(BlockList const& blocks, float width);
    static std::vector<float> widthsOf(BlockList const& blocks);
    void registerUndoForResizing(BlockList const& blocks, std::vector<float> const& widths);
    void nameUndoAction(char const* key);
    void showWithAnimation();
    void registerUndoForFlipping();
    void registerUndoForChangingWidth();
    void registerUndoForChangingMinWidth(float minWidth);
    void registerUndoForChangingPosition();
    void registerUndoForRemoval();

    float _minWidth = 0;
    bool _flipped = false;
    bool _resizable = false;
    int32_t _position = 0;
    std::optional<platform::Color> _color;
    float _opacity = 1.0f;
    std::string _helpAnchor;
    bool _selected = false;
    bool _usesCachedImage = false;
    std::shared_ptr<platform::Image> _cachedImage;
    bool _needsToUpdateCache = false;
    BlockList _draggingBlocks;
};
