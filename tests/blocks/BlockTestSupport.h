#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>

#include "blocks/BTBlock.h"
#include "blocks/BTBlockKeeper.h"
#include "containers/BTBlockContainer.h"
#include "platform/document/Document.h"
#include "platform/document/WindowController.h"
#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFocus.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/view/Window.h"
#include "platform/view/WindowHost.h"

// A pixel of an image counted from its bottom left, as y-up drawing places it.
inline platform::BitmapImageRep::Pixel pixelAt(platform::Image const& image, int x, int y)
{
    auto bitmap = image.bestRepresentation();
    return bitmap->pixelAt(x, bitmap->pixelsHigh() - 1 - y);
}

// What the view shows of its bounds, as a window would.
inline std::shared_ptr<platform::Image> drawnView(platform::View& view)
{
    return platform::ViewRenderer::imageOfView(view, view.bounds());
}

// What the kind's content draws, in y-up coordinates: pixels counted from the bottom left.
class DrawnContent {
public:
    explicit DrawnContent(BTBlock& block)
        : _image(platform::Image::make(block.frame().size))
    {
        platform::ImageFocus focus(*_image);
        block.draw(focus.context());
    }
    platform::BitmapImageRep::Pixel at(int x, int y) const { return pixelAt(*_image, x, y); }

private:
    std::shared_ptr<platform::Image> _image;
};

// A host for a window that says how dense its screen is and counts the changes of cursor rectangles.
struct RecordingHost : platform::WindowHost {
    void invalidate(platform::Rect) override { }
    void waitForEvents(platform::Window&, platform::EventMask) override { throw std::runtime_error("no events"); }
    void startPeriodicEvents(double, double) override { }
    void stopPeriodicEvents() override { }
    void cursorRectsDidChange() override { ++cursorRectChanges; }
    float backingScaleFactor() const override { return scale; }

    float scale = 1;
    int cursorRectChanges = 0;
};

// A container kind for tests: blocks in one row from the corner width on, at their end sizes, bottoms at 0; the
// container as wide as the row plus a margin on both sides, its height kept.
class RowContainer : public BTBlockContainer {
public:
    static std::shared_ptr<RowContainer> make(platform::Rect frame = {})
    {
        return std::make_shared<RowContainer>(frame);
    }
    using BTBlockContainer::BTBlockContainer;

    platform::Rect layoutRectForBlock(BTBlock const& block, platform::Rect previous) const override
    {
        ++layoutRectRequests;
        float x = previous == platform::Rect() ? cornerWidth() : previous.maxX();
        return platform::Rect(platform::Point {x, 0}, block.animationEndSize());
    }
    platform::Size containerSizeForBlockBounds(platform::Rect bounds) const override
    {
        return platform::Size {bounds.width() + 2 * cornerWidth(), frame().height()};
    }
    mutable int layoutRectRequests = 0;
};

// What is wrong with a row container at rest, or nothing: every visible block against the previous one from the
// corner on, at the bottom, one half high, and the container as wide as the row says (computed as its layout does).
inline std::string rowProblem(RowContainer const& container)
{
    float corner = container.cornerWidth();
    float x = corner;
    for (auto const& block : container.blocks()) {
        auto frame = block->frame();
        if (frame.origin != platform::Point {x, 0} || frame.height() != BTBlock::height())
            return block->description() + " stands at " + std::to_string(frame.origin.x) + ", "
                + std::to_string(frame.origin.y) + " instead of " + std::to_string(x) + ", 0";
        x = frame.maxX();
    }
    float width = (x - corner) + 2 * corner;
    if (container.frame().width() != width)
        return "the container is " + std::to_string(container.frame().width()) + " wide for a row that needs "
            + std::to_string(width);
    return {};
}

// A kind that may stand in both halves.
class DoubleSizeBlock : public BTBlock {
public:
    static std::shared_ptr<DoubleSizeBlock> make() { return std::make_shared<DoubleSizeBlock>(); }
    bool allowsDoubleSize() const override { return true; }

protected:
    std::shared_ptr<BTBlock> makeBlockOfSameKind() const override { return make(); }
};

// A document that keeps removed blocks for undo, as the project document does.
class KeepingDocument : public platform::Document, public BTBlockKeeper {
public:
    void retainBlockForUndo(std::shared_ptr<BTBlock> block) override
    {
        if (!keeps(*block))
            kept.push_back(std::move(block));
    }
    void releaseBlockRetainedForUndo(BTBlock const& block) override
    {
        std::erase_if(kept, [&](auto const& b) { return b.get() == &block; });
    }
    bool keeps(BTBlock const& block) const
    {
        return std::any_of(kept.begin(), kept.end(), [&](auto const& b) { return b.get() == &block; });
    }
    BlockList kept;
};

// A document window holding one row container.
struct Workspace {
    Workspace()
    {
        window->setContentView(platform::View::make());
        window->contentView()->addSubview(container);
        controller.setDocument(&document);
    }
    ~Workspace() { controller.setDocument(nullptr); }
    platform::UndoManager& undo() { return document.undoManager(); }
    // Runs f as one user action: what it registers is one undo step.
    template <typename F> void act(F f) { platform::RunLoop::main().performCycle(f); }
    // Set-up, recording no undo.
    BlockList addBlocks(int count)
    {
        platform::UndoRegistrationPause pause(&undo());
        BlockList added;
        for (int i = 0; i < count; ++i) {
            added.push_back(BTBlock::make());
            container->addBlock(added.back());
        }
        return added;
    }

    std::shared_ptr<platform::Window> window = platform::Window::make(platform::Rect(0, 0, 1000, 400));
    platform::WindowController controller {window};
    KeepingDocument document;
    std::shared_ptr<RowContainer> container = RowContainer::make(platform::Rect(0, 100, 20, 120));
};
