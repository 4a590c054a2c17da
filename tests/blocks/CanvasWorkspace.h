#pragma once

#include <memory>

#include "BlockTestSupport.h"
#include "containers/BTWaveCanvas.h"

// A document window holding one wave canvas that allows minus values: 1000 × 200, corner width 10, middle line at
// 100. Steps run inside act() are recorded for undo one by one.
struct CanvasWorkspace {
    CanvasWorkspace()
    {
        window->setContentView(platform::View::make());
        window->contentView()->addSubview(canvas);
        canvas->setAllowsMinusValue(true);
        controller.setDocument(&document);
    }
    ~CanvasWorkspace() { controller.setDocument(nullptr); }
    platform::UndoManager& undo() { return document.undoManager(); }
    template <typename F> void act(F f) { platform::RunLoop::main().performCycle(f); }
    // Set-up, recording no undo.
    template <typename Block> std::shared_ptr<Block> add(std::shared_ptr<Block> block, BTBlockContainer& container)
    {
        platform::UndoRegistrationPause pause(&undo());
        container.addBlock(block);
        return block;
    }
    template <typename Block> std::shared_ptr<Block> add(std::shared_ptr<Block> block)
    {
        return add(std::move(block), *canvas);
    }

    std::shared_ptr<platform::Window> window = platform::Window::make(platform::Rect(0, 0, 1000, 400));
    platform::WindowController controller {window};
    KeepingDocument document;
    std::shared_ptr<BTWaveCanvas> canvas = BTWaveCanvas::make(platform::Rect(0, 100, 1000, 200));
};
