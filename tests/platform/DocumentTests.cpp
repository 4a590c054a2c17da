/*
 * Runs documents through their life: typing, undoing, saving, reverting and opening, with real
 * files in a temporary folder. The fixture registers TextDocument with the shared
 * DocumentController, makes edits through type(), and reads files back with contents() to compare
 * them with what the document reports. Panels and alerts are scripted: a test queues the answers
 * first, starts the action, then turns the run loop once before it looks at the result. The
 * controller is shared by the whole process, so each test resets it on the way in and out.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/document/Document.h"
#include "platform/document/DocumentController.h"
#include "platform/document/WindowController.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/host/offscreen/ScriptedAlerts.h"
#include "platform/host/offscreen/ScriptedSavePanel.h"
#include "platform/view/Window.h"
#include "support/TemporaryFolder.h"

using namespace platform;

namespace {

// A document holding one line of text, in a window of its own; setText is undoable.
class TextDocument : public Document {
public:
    std::string const& text() const { return _text; }
    void setText(std::string text)
    {
        // Registered before the text is replaced, with a copy of the old text. Undoing calls
        // setText again, which registers the text being undone, and that is what redo then uses.
        undoManager().registerUndo(this, [this, old = _text] { setText(old); });
        _text = std::move(text);
    }
    void makeWindowControllers() override
    {
        addWindowController(std::make_unique<WindowController>(Window::make(Rect(0, 0, 200, 100))));
    }
    bool readFromData(std::span<std::byte const> data, std::string const&, Error*) override
    {
        // Assigned directly and not through setText, so that reading registers no undo and leaves
        // the document unedited.
        _text.assign(reinterpret_cast<char const*>(data.data()), data.size());
        return true;
    }
    std::optional<std::vector<std::byte>> dataOfType(std::string const&, Error*) override
    {
        auto const* bytes = reinterpret_cast<std::byte const*>(_text.data());
        // An empty text gives an empty vector, which is still a value and not nullopt.
        return std::vector<std::byte>(bytes, bytes + _text.size());
    }

private:
    std::string _text;
};

std::string contents(std::filesystem::path const& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class Documents : public testing::Test {
protected:
    Documents()
    {
        // Whatever an earlier test left in the shared controller goes first. The run loop and the
        // folder already exist here, since members are built before the constructor's body.
        controller().reset();
        controller().addDocumentType({"Text", "txt", [] { return std::make_shared<TextDocument>(); }});
    }
    // The body runs before the members are destroyed, so the controller is reset while the run
    // loop and the folder still exist.
    ~Documents() override { controller().reset(); }
    static DocumentController& controller() { return DocumentController::shared(); }
    std::shared_ptr<TextDocument> untitled()
    {
        // The cast holds because the one registered type makes TextDocuments. Register another
        // type and it may no longer do so.
        return std::static_pointer_cast<TextDocument>(controller().openUntitledDocument(nullptr));
    }
    void type(TextDocument& document, std::string text)
    {
        // Each edit runs in a run loop cycle of its own, so that two calls are undone one at a
        // time and not together.
        RunLoop::main().performCycle([&] { document.setText(std::move(text)); });
    }

    ManualRunLoop runLoop;
    TemporaryFolder folder;
};

} // namespace

TEST_F(Documents, ChangesCountFromTheUndoManagerAndSavingClearsThem)
{
    auto document = untitled();
    EXPECT_FALSE(document->isDocumentEdited());
    type(*document, "one");
    type(*document, "two");
    EXPECT_TRUE(document->isDocumentEdited());
    ASSERT_TRUE(document->saveToURL(folder / "a.txt", "Text", nullptr));
    EXPECT_FALSE(document->isDocumentEdited());
    // Takes back "two" alone. The text is "one" again, one step before the saved state, and that
    // counts as a change.
    document->undoManager().undo();
    EXPECT_TRUE(document->isDocumentEdited()) << "undone past the save";
    document->undoManager().redo();
    EXPECT_FALSE(document->isDocumentEdited()) << "back at the saved state";
    document->undoManager().undo();
    // A new edit after an undo drops the redo of "two". The undo that follows returns to "one",
    // from where no redo leads to the saved text.
    type(*document, "three");
    document->undoManager().undo();
    EXPECT_TRUE(document->isDocumentEdited()) << "the saved state can no longer be reached";
}

TEST_F(Documents, SavingWritesTheFileAndMakesItTheDocuments)
{
    auto document = untitled();
    type(*document, "hello");
    ScriptedSavePanel panel;
    // The chosen path has no extension; the document adds the one of its type, so the file is
    // greeting.txt.
    panel.choosePath(folder / "greeting");
    // Empty until the callback runs, which tells a callback that never came from one that answered
    // false.
    std::optional<bool> saved;
    document->saveDocument([&](bool answer) { saved = answer; });
    runLoop.runOnce();
    EXPECT_EQ(saved, true);
    EXPECT_EQ(panel.shown().front().requiredFileType, "txt");
    EXPECT_EQ(panel.shown().front().name, "Untitled");
    EXPECT_EQ(contents(folder.path() / "greeting.txt"), "hello");
    EXPECT_EQ(document->displayName(), "greeting.txt");
    EXPECT_EQ(document->windowForSheet()->title(), "greeting.txt");
    type(*document, "hello again");
    // The document has a file by now, so this writes at once: the contents are checked without a
    // turn of the run loop.
    document->saveDocument();
    EXPECT_EQ(contents(folder.path() / "greeting.txt"), "hello again") << "saved in place, without a panel";
    EXPECT_EQ(folder.names(), (std::vector<std::string> {"greeting.txt"})) << "no temporary file left";
}

TEST_F(Documents, AFailedSaveKeepsTheOldFileAndTheChanges)
{
    auto document = untitled();
    type(*document, "kept");
    ASSERT_TRUE(document->saveToURL(folder / "a.txt", "Text", nullptr));
    type(*document, "lost?");
    Error error;
    // The folder "missing" does not exist, so the file cannot be created there. The document must
    // keep its old URL as well as its edited state.
    EXPECT_FALSE(document->saveToURL(folder.path() / "missing" / "a.txt", "Text", &error));
    EXPECT_FALSE(error.description.empty());
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(document->fileURL(), folder.path() / "a.txt");
    EXPECT_EQ(contents(folder.path() / "a.txt"), "kept");
}

TEST_F(Documents, OpeningReadsTheFileOnceAndRevertingAsksFirst)
{
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the document opens it.
        std::ofstream(folder / "b.txt") << "from disk";
    }
    auto document
        = std::static_pointer_cast<TextDocument>(controller().openDocumentWithContentsOfURL(folder / "b.txt", nullptr));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->text(), "from disk");
    EXPECT_EQ(controller().openDocumentWithContentsOfURL(folder / "b.txt", nullptr), document) << "already open";
    type(*document, "edited");
    ScriptedAlerts alerts;
    // Answers are used in the order queued: the first revert gets button 1, which cancels, and the
    // second gets button 0, which reverts.
    alerts.press(1);
    alerts.press(0);
    document->revertDocumentToSaved();
    runLoop.runOnce();
    EXPECT_EQ(document->text(), "edited") << "Cancel";
    document->revertDocumentToSaved();
    runLoop.runOnce();
    EXPECT_EQ(document->text(), "from disk");
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->undoManager().canUndo());
}

TEST_F(Documents, AFileThatCannotBeReadOpensNothing)
{
    Error error;
    EXPECT_FALSE(controller().openDocumentWithContentsOfURL(folder / "none.txt", &error));
    EXPECT_NE(error.description.find("none.txt"), std::string::npos);
    // A document that failed to read must not stay behind in the controller's list.
    EXPECT_TRUE(controller().documents().empty());
}
