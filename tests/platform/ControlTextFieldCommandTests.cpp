/*
 * Checks undo, the edit commands and the two clipboards while a text field is being edited.
 * Commands go to the window's first responder, so the same Undo means the field's typing while it
 * edits and the document's last step afterwards. The clipboard tests swap in a backend that writes
 * to a string of their own, and give the backend up again before that string goes out of scope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TextFieldTestSupport.h"
#include "platform/controls/Clipboard.h"
#include "platform/document/Document.h"
#include "platform/document/WindowController.h"
#include "platform/runloop/RunLoop.h"

using namespace platform;

namespace {

// The field's window belongs to a document whose undo manager holds one step, "Flip".
class TextFieldInDocument : public TextFieldEditing {
protected:
    void SetUp() override
    {
        // The override replaces the base's SetUp, so it has to be called here for the field's own
        // preparation to happen.
        TextFieldEditing::SetUp();
        controller.setDocument(&document);
        // The step is registered first and then named, both within one run loop cycle; the name
        // shows up later as "Undo Flip".
        RunLoop::main().performCycle([&] {
            document.undoManager().registerUndo(nullptr, [this] { ++flipsUndone; });
            document.undoManager().setActionName("Flip");
        });
    }
    // The title and the enabled state of an Edit menu item, as the menu asks for them.
    EditCommandState menuItem(EditCommand command) { return window->firstResponder()->menuItemState(command); }
    void choose(EditCommand command) { window->firstResponder()->sendEditCommand(command); }

    // Declared before the controller and so destroyed after it: the controller was given a plain
    // pointer to this document.
    Document document;
    WindowController controller {window};
    int flipsUndone = 0;
};

// Whatever a field puts on a clipboard, kept here.
struct KeptClipboard : Clipboard::Backend {
    // Not owned. The string belongs to the test and has to live as long as the backend is
    // installed.
    std::string* text;
    explicit KeptClipboard(std::string* t)
        : text(t)
    {
    }
    std::string string() const override { return *text; }
    void setString(std::string t) override { *text = std::move(t); }
};

} // namespace

TEST_F(TextFieldInDocument, CtrlZUndoesTheTypingInTheFieldNotTheWindowsLastStep)
{
    focus();
    // The first letter replaces the selected "2" and the run goes on to "abc". The arrow moves the
    // caret and ends that run, so the X becomes an undo step of its own.
    keys().keyDown("a").keyDown("b").keyDown("c").keyDown("", KeyCode::LeftArrow).keyDown("X").dispatch();
    ASSERT_EQ(field->stringValue(), "abXc");
    EXPECT_EQ(menuItem(EditCommand::Undo).title, "Undo Typing");

    std::vector<std::string> shown;
    auto press = [&](char const* characters, uint32_t flags) {
        // The key code is 0, so the shortcut has to be recognised by its character and flags.
        keys().keyDown(characters, 0, flags).dispatch();
        shown.push_back(field->stringValue());
    };
    // Goes from "abXc" back to "abc"; the next press takes back the whole run including the
    // replaced "2".
    press("z", command);
    press("z", command); // the run of typing is one step
    press("z", command); // nothing more to undo in the field
    press("Z", command | shift);
    press("\x1a", command | shift); // Ctrl+Shift+Z as a control character
    EXPECT_EQ(shown, (std::vector<std::string> {"abc", "2", "2", "abc", "abXc"}));
    EXPECT_EQ(flipsUndone, 0) << "the window's step stays while the field edits";
    EXPECT_TRUE(document.undoManager().canUndo());
    EXPECT_EQ(delegate->seen.back(), "abXc") << "the delegate hears of undone and redone typing";

    // Undoes the X once more so that there is something to redo, which the next letter must
    // discard.
    press("z", command);
    keys().keyDown("!").dispatch();
    EXPECT_FALSE(menuItem(EditCommand::Redo).enabled) << "new typing clears the field's redo";

    // Giving the keys to the window itself ends editing, and the window answers with the
    // document's undo manager.
    window->makeFirstResponder(window.get());
    EXPECT_EQ(menuItem(EditCommand::Undo).title, "Undo Flip") << "once editing ends, Undo is the window's again";
    choose(EditCommand::Undo);
    EXPECT_EQ(flipsUndone, 1);
}

TEST_F(TextFieldInDocument, EditMenuCommandsActOnTheFieldThatEdits)
{
    std::string general;
    // The clipboard takes over the backend, but general stays with the test, which can so look at
    // what was written.
    Clipboard::general().setBackend(std::make_unique<KeptClipboard>(&general));
    field->setStringValue("one two");
    EXPECT_FALSE(menuItem(EditCommand::Copy).enabled) << "no field edits: nothing takes Copy";

    // A bare caret gives Cut nothing to take, while Paste needs no selection.
    focusWithCaretAt(3);
    EXPECT_FALSE(menuItem(EditCommand::Cut).enabled) << "nothing selected";
    EXPECT_TRUE(menuItem(EditCommand::Paste).enabled);
    choose(EditCommand::SelectAll);
    EXPECT_TRUE(menuItem(EditCommand::Cut).enabled);
    choose(EditCommand::Cut);
    EXPECT_EQ(general, "one two");
    EXPECT_EQ(field->stringValue(), "");
    // After the cut the field is empty; the caret ends up behind the pasted text, so the second
    // paste is appended to the first.
    choose(EditCommand::Paste);
    choose(EditCommand::Paste);
    EXPECT_EQ(field->stringValue(), "one twoone two");
    EXPECT_EQ(menuItem(EditCommand::Undo).title, "Undo Paste");
    // Each paste is a step of its own, unlike a run of typing, so two undos are needed before Cut
    // is next.
    choose(EditCommand::Undo);
    choose(EditCommand::Undo);
    EXPECT_EQ(menuItem(EditCommand::Undo).title, "Undo Cut");
    choose(EditCommand::Undo);
    EXPECT_EQ(field->stringValue(), "one two");
    EXPECT_EQ(field->editor().selectedText(), "one two") << "undo brings the selection back too";

    // The selection restored by the last undo is still there, which is why Copy stays enabled
    // while the commands that change the text don't.
    field->setEditable(false);
    EXPECT_FALSE(menuItem(EditCommand::Cut).enabled);
    EXPECT_FALSE(menuItem(EditCommand::Paste).enabled);
    EXPECT_TRUE(menuItem(EditCommand::Copy).enabled);
    // The clipboard is shared by the whole process; a backend left in place would point to a
    // string that dies with this test.
    Clipboard::general().setBackend(nullptr);
}

TEST_F(TextFieldEditing, WhatTheUserSelectsIsThePrimarySelectionThatAMiddleClickPastes)
{
    std::string primary = "from elsewhere";
    Clipboard::primarySelection().setBackend(std::make_unique<KeptClipboard>(&primary));
    auto other = TextField::make(Rect(10, 50, 100, 22));
    other->setStringValue("ab");
    content->addSubview(other);
    field->setStringValue("hello world");
    // Index to point in the given field, with 11 as half of the 22 points of height. It measures
    // the text as it is at the call, so it has to be called after the text was set.
    auto at = [](TextField& f, std::size_t index) { return Point {f.locationOfIndex(index), 11}; };

    focus();
    EXPECT_EQ(primary, "from elsewhere") << "a field that selects its text on taking the keys claims nothing";
    // The press lands between "a" and "b" and takes the string from the primary selection, not
    // from the general clipboard.
    EventScript(*window).otherMouseDown(*other, at(*other, 1)).dispatch();
    EXPECT_EQ(other->stringValue(), "afrom elsewhereb") << "pasted at the pointer, into the field under it";
    EXPECT_TRUE(other->isEditing());

    // The middle click has moved the keys to the other field, so they are handed back before
    // selecting here.
    window->makeFirstResponder(field.get());
    EventScript(*window)
        .mouseDown(*field, at(*field, 0))
        .mouseDragged(*field, at(*field, 3))
        .mouseUp(*field, at(*field, 5));
    // The script above was only queued; this delivers it.
    window->dispatchQueuedEvents();
    EXPECT_EQ(primary, "hello");
    // Selecting with the keyboard claims the primary selection as well: Shift+Right extends
    // "hello" by the blank.
    keys().keyDown("", KeyCode::RightArrow, shift).dispatch();
    EXPECT_EQ(primary, "hello ");
    EventScript(*window).otherMouseDown(*other, at(*other, 0)).dispatch();
    EXPECT_EQ(other->stringValue(), "hello afrom elsewhereb");

    other->setEditable(false);
    EventScript(*window).otherMouseDown(*other, at(*other, 0)).dispatch();
    EXPECT_EQ(other->stringValue(), "hello afrom elsewhereb") << "nothing is pasted into a field that can't change";
    // Put back for the same reason as the general clipboard: primary is a local variable.
    Clipboard::primarySelection().setBackend(nullptr);
}
