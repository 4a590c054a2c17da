#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "containers/BTResultContainer.h"
#include "containers/BTToolbox.h"
#include "containers/BTWaveCanvas.h"
#include "document/BTDocument.h"
#include "document/BTWorkspace.h"
#include "platform/audio/TestAudioOutput.h"
#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/Slider.h"
#include "platform/controls/TextField.h"
#include "platform/document/DocumentController.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/view/Window.h"

// A new untitled project, opened by the document controller as the application does, in an offscreen window,
// on a manual clock, playing into a test device.
class DocumentFixture : public testing::Test {
protected:
    DocumentFixture()
    {
        controller().reset();
        controller().addDocumentType(BTDocument::documentType());
        document = openDocument();
    }
    ~DocumentFixture() override { controller().reset(); }

    static platform::DocumentController& controller() { return platform::DocumentController::shared(); }
    static std::shared_ptr<BTDocument> openDocument()
    {
        return std::static_pointer_cast<BTDocument>(controller().openUntitledDocument(nullptr));
    }

    BTWorkspace& workspace() const { return document->workspace(); }
    BTWaveCanvas& waveForm() const { return workspace().waveFormCanvas(); }
    BTWaveCanvas& amplitude() const { return workspace().amplitudeCanvas(); }
    BTWaveCanvas& frequency() const { return workspace().frequencyCanvas(); }
    platform::UndoManager& undo() const { return document->undoManager(); }
    platform::Window& window() const { return *document->outlets().window; }
    platform::EventScript script() const { return platform::EventScript(window()); }
    // One user step: what it records is one undo group.
    template <typename F> void act(F f) { platform::RunLoop::main().performCycle(f); }
    // Lets every animation run to its end.
    void finish() { runLoop.advanceFrames(30); }
    // Adds a block as the user would, as a step of its own.
    template <typename Block> std::shared_ptr<Block> add(std::shared_ptr<Block> block, BTBlockContainer& container)
    {
        act([&] { container.addBlock(block); });
        return block;
    }

    platform::ManualRunLoop runLoop;
    platform::TestAudioOutput device;
    std::shared_ptr<BTDocument> document;
};
