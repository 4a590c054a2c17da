#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "../blocks/BlockTestSupport.h"
#include "blocks/BTLineBlock.h"
#include "containers/BTResultContainer.h"
#include "containers/BTToolbox.h"
#include "containers/BTWaveCanvas.h"
#include "platform/controls/ScrollView.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/notify/NotificationCenter.h"

// A canvas that lets a test look at the drag as it passes: after each update it hands itself to a probe.
class ProbedCanvas : public BTWaveCanvas {
public:
    static std::shared_ptr<ProbedCanvas> make(platform::Rect frame = {})
    {
        return std::make_shared<ProbedCanvas>(frame);
    }
    using BTWaveCanvas::BTWaveCanvas;
    platform::DragOperationMask draggingUpdated(platform::DraggingInfo const& info) override
    {
        auto answer = BTWaveCanvas::draggingUpdated(info);
        if (probe)
            probe(*this, answer);
        return answer;
    }
    std::function<void(ProbedCanvas&, platform::DragOperationMask)> probe;
};

// A document window on the screen, 1000 × 600 with its lower left at a point of the screen, holding containers in
// scroll views without scrollers; its document keeps removed blocks for undo and counts the undo steps recorded.
class DocumentWindow {
public:
    explicit DocumentWindow(platform::Point screenOrigin)
        : window(platform::Window::make(platform::Rect(screenOrigin, platform::Size {1000, 600})))
        , controller(window)
        , _steps(platform::NotificationCenter::defaultCenter().addObserver(
              platform::UndoManager::didCloseUndoGroupNotification, &document.undoManager(),
              [this](auto const&) { ++stepsRecorded; }))
    {
        window->setContentView(platform::View::make());
        controller.setDocument(&document);
        window->show();
    }
    ~DocumentWindow() { controller.setDocument(nullptr); }

    // A canvas `height` high, seen through a scroll view at frame that scrolls it sideways.
    std::shared_ptr<ProbedCanvas> addCanvas(platform::Rect frame, bool allowsMinusValue = false)
    {
        auto canvas = ProbedCanvas::make(platform::Rect(0, 0, 0, frame.height()));
        canvas->setAllowsMinusValue(allowsMinusValue);
        put(canvas, frame);
        canvas->layoutBlocks();
        return canvas;
    }
    // A toolbox as wide as its scroll view at frame, which scrolls it up and down.
    std::shared_ptr<BTToolbox> addToolbox(platform::Rect frame, bool handsOutCopies)
    {
        auto toolbox = BTToolbox::make(platform::Rect(0, 0, frame.width(), frame.height()));
        toolbox->setDuplicateBlockWhenDragged(handsOutCopies);
        toolbox->setAcceptsDrop(!handsOutCopies);
        put(toolbox, frame);
        toolbox->layoutBlocks();
        return toolbox;
    }
    std::shared_ptr<BTResultContainer> addResultContainer(platform::Rect frame)
    {
        auto result = BTResultContainer::make(frame);
        window->contentView()->addSubview(result);
        return result;
    }
    // Set-up, recording nothing.
    template <typename Block = BTLineBlock> BlockList fill(BTBlockContainer& container, std::vector<float> widths)
    {
        platform::UndoRegistrationPause pause(&undo());
        BlockList added;
        for (float width : widths) {
            auto block = Block::make();
            block->setWidth(width);
            container.addBlock(block);
            added.push_back(block);
        }
        return added;
    }
    platform::UndoManager& undo() { return document.undoManager(); }

    KeepingDocument document;
    std::shared_ptr<platform::Window> window;
    platform::WindowController controller;
    int stepsRecorded = 0;

private:
    void put(std::shared_ptr<BTBlockContainer> container, platform::Rect frame)
    {
        auto scrollView = platform::ScrollView::make(frame);
        window->contentView()->addSubview(scrollView);
        scrollView->setDocumentView(std::move(container));
    }

    platform::Subscription _steps;
};

// A place the pointer passes: a point of a view (of any window), with the modifiers held there.
struct Stop {
    platform::View const* view;
    platform::Point point;
    uint32_t modifierFlags = 0;
};

// A press on the block at a point of its own, a first move 2 points to the right (the drag begins over the block,
// with the first stop's modifiers held), moves through the stops and the release at the last one.
inline void dragBlock(BTBlock& block, platform::Point press, std::vector<Stop> const& stops)
{
    platform::EventScript script(*block.window());
    uint32_t flags = stops.front().modifierFlags;
    script.mouseDown(block, press, flags).mouseDragged(block, platform::Point {press.x + 2, press.y}, flags);
    for (std::size_t i = 0; i + 1 < stops.size(); ++i)
        script.mouseDragged(*stops[i].view, stops[i].point, stops[i].modifierFlags);
    script.mouseUp(*stops.back().view, stops.back().point, stops.back().modifierFlags);
    script.dispatch();
}

// The same, pressed in the middle of the block's left half (clear of the resize tab).
inline void dragBlock(BTBlock& block, std::vector<Stop> const& stops)
{
    dragBlock(block, platform::Point {block.width() / 4, block.frame().height() / 2}, stops);
}
