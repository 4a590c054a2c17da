/*
 * Checks text editing from the inside out. First a bare editor is taken through edits, moves and
 * word selection, then a field's conversion between text and numbers, and then a field in a window
 * that gets scripted mouse and key events. In the window tests an edit reaches the delegate at
 * once, while the action goes out on Return or when a changed edit ends, unless the field is
 * continuous. Several tests change the state step by step, so the order of their keys and clicks
 * matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TextFieldTestSupport.h"
#include "platform/controls/Clipboard.h"
#include "platform/controls/TextEditor.h"
#include "platform/controls/TextField.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/view/CursorRects.h"
#include "platform/view/Window.h"

using namespace platform;

TEST(TextEditor, EditsAndMovesByCharactersAndWordsAcrossTheSelection)
{
    using S = TextEditor::Selection;
    // Each row sets the text, selects from anchor to caret, applies one edit and states the text
    // and both ends afterwards. For instance "x\ny\t" typed at 1 in "ab" gives "ax y b": the line
    // break and the tab each become a blank, and the caret lands behind the four inserted bytes,
    // at 5.
    struct Case {
        char const* name;
        // UTF-8. Positions count bytes but stop at character boundaries: the two bytes of \xc3\xa9
        // are one character, so one step to the right goes from 0 to 2 and one backspace removes
        // both.
        std::string text;
        // The anchor is the fixed end and the caret the one that moves, so the anchor may be the
        // larger. Deleting with 3 and 1 in "abcd" removes the same "bc" as 1 and 3 would and
        // leaves both at 1.
        std::size_t anchor, caret;
        // Word moves start at the caret and pass blanks and punctuation before they stop: in "ab,
        // cd" a move right from 2 goes to 6, the end of "cd", and a move left from 5 to 4, its
        // start. Selecting a word takes the run of like characters round the index, be it letters,
        // blanks or punctuation; at the end of the text it takes the run before.
        std::function<void(TextEditor&)> edit;
        std::string expectedText;
        std::size_t expectedAnchor, expectedCaret;
    };
    // clang-format off
    Case const cases[] = {
        {"typing replaces the selection",     "hello", 1, 4, [](auto& e) { e.insertText("EY"); },     "hEYo",  3, 3},
        {"line breaks become spaces",         "ab",    1, 1, [](auto& e) { e.insertText("x\ny\t"); }, "ax y b", 5, 5},
        {"control characters are left out",   "ab",    2, 2, [](auto& e) { e.insertText("\x1b\x7f"); }, "ab",  2, 2},
        {"backspace at the start",            "ab",    0, 0, [](auto& e) { e.deleteBackward(); },     "ab",    0, 0},
        {"backspace takes a whole character", "a\xc3\xa9", 3, 3, [](auto& e) { e.deleteBackward(); }, "a",     1, 1},
        {"forward delete at the end",         "ab",    2, 2, [](auto& e) { e.deleteForward(); },      "ab",    2, 2},
        {"forward delete of a selection",     "abcd",  3, 1, [](auto& e) { e.deleteForward(); },      "ad",    1, 1},
        {"left collapses to the start",       "abcd",  1, 3, [](auto& e) { e.moveLeft(S::Move); },    "abcd",  1, 1},
        {"right collapses to the end",        "abcd",  3, 1, [](auto& e) { e.moveRight(S::Move); },   "abcd",  3, 3},
        {"shift-left extends",                "abcd",  2, 2, [](auto& e) { e.moveLeft(S::Extend); },  "abcd",  2, 1},
        {"right steps over a character",      "\xc3\xa9x", 0, 0, [](auto& e) { e.moveRight(S::Move); }, "\xc3\xa9x", 2, 2},
        {"shift to the end",                  "abcd",  1, 1, [](auto& e) { e.moveToEnd(S::Extend); }, "abcd",  1, 4},
        {"select snaps into characters",      "\xc3\xa9", 0, 0, [](auto& e) { e.select(1, 9); },      "\xc3\xa9", 0, 2},
        {"word right to the end of a word",   "ab, cd", 0, 0, [](auto& e) { e.moveWordRight(S::Move); }, "ab, cd", 2, 2},
        {"word right skips punctuation",      "ab, cd", 2, 2, [](auto& e) { e.moveWordRight(S::Move); }, "ab, cd", 6, 6},
        {"word left to the start of a word",  "ab, cd", 5, 5, [](auto& e) { e.moveWordLeft(S::Move); },  "ab, cd", 4, 4},
        {"word left from a selection",        "ab, cd", 6, 5, [](auto& e) { e.moveWordLeft(S::Move); },  "ab, cd", 4, 4},
        {"shift word left extends",           "ab cd",  5, 5, [](auto& e) { e.moveWordLeft(S::Extend); }, "ab cd", 5, 3},
        {"letters beyond ASCII are a word",   "x \xc3\xa9t\xc3\xa9", 7, 7, [](auto& e) { e.moveWordLeft(S::Move); }, "x \xc3\xa9t\xc3\xa9", 2, 2},
        {"word backspace",                    "one two", 7, 7, [](auto& e) { e.deleteWordBackward(); }, "one ",  4, 4},
        {"word backspace over blanks",        "one  ",  5, 5, [](auto& e) { e.deleteWordBackward(); },  "",      0, 0},
        {"word delete forward",               "one two", 3, 3, [](auto& e) { e.deleteWordForward(); },  "one",   3, 3},
        {"word delete takes the selection",   "one two", 1, 2, [](auto& e) { e.deleteWordForward(); },  "oe two", 1, 1},
        {"select a word",                     "one two", 5, 5, [](auto& e) { e.selectWord(5); },        "one two", 4, 7},
        {"select the word ending at the end", "one two", 7, 7, [](auto& e) { e.selectWord(7); },        "one two", 4, 7},
        {"select a run of blanks",            "a   b",  2, 2, [](auto& e) { e.selectWord(2); },         "a   b", 1, 4},
        {"select punctuation",                "a...b",  2, 2, [](auto& e) { e.selectWord(2); },         "a...b", 1, 4},
    };
    // clang-format on
    for (auto const& c : cases) {
        // A new editor for each row, so no selection or text carries over.
        TextEditor editor;
        editor.setText(c.text);
        // Comes after setText because positions are fitted to the text: select(1, 9) in a text of
        // one two-byte character becomes 0 and 2.
        editor.select(c.anchor, c.caret);
        c.edit(editor);
        EXPECT_EQ(editor.text(), c.expectedText) << c.name;
        EXPECT_EQ(editor.anchor(), c.expectedAnchor) << c.name;
        EXPECT_EQ(editor.caret(), c.expectedCaret) << c.name;
    }
}

// Leading blanks are skipped and reading stops at the first character that doesn't fit, so "
// 42xyz" is 42 and a text without a number is 0.
TEST(TextField, ReadsTheNumberTheTextStartsWith)
{
    struct Case {
        char const* text;
        // Read on its own rather than cut down from the double: "1e3" gives 1 here and 1000 there.
        // Numbers beyond the range of int end at INT_MAX or INT_MIN.
        int intValue;
        // The text "nan" must read as 0, since a NaN would spread through later arithmetic and
        // compare unequal even to itself.
        double doubleValue;
    };
    // clang-format off
    Case const cases[] = {
        {"",             0,       0},
        {"abc",          0,       0},
        {"  42xyz",      42,      42},
        {"02",           2,       2},
        {"-5",           -5,      -5},
        {"+7",           7,       7},
        {"2.5 s",        2,       2.5},
        {"1e3",          1,       1000},
        {"nan",          0,       0},
        {"99999999999",  INT_MAX, 99999999999.0},
        {"-99999999999", INT_MIN, -99999999999.0},
    };
    // clang-format on
    auto field = TextField::make();
    for (auto const& c : cases) {
        field->setStringValue(c.text);
        EXPECT_EQ(field->intValue(), c.intValue) << c.text;
        EXPECT_EQ(field->doubleValue(), c.doubleValue) << c.text;
    }
}

TEST(TextField, WritesNumbersInTheirShortestForm)
{
    // A whole number loses its decimal point, and 0.1 is written with as few digits as identify it
    // instead of its long binary expansion.
    auto field = TextField::make();
    field->setDoubleValue(4.0);
    EXPECT_EQ(field->stringValue(), "4");
    field->setDoubleValue(2.5);
    EXPECT_EQ(field->stringValue(), "2.5");
    field->setDoubleValue(0.1);
    EXPECT_EQ(field->stringValue(), "0.1");
    field->setIntValue(-12);
    EXPECT_EQ(field->stringValue(), "-12");
}

TEST_F(TextFieldEditing, TakingTheKeysSelectsTheTextAndTypingReplacesIt)
{
    focus();
    // Stops here if the field didn't start editing, as the lines below look into its editor.
    ASSERT_TRUE(field->isEditing());
    EXPECT_EQ(field->editor().selectedText(), "2");
    // "1" replaces the selected "2" and "2" is then typed behind it, so the delegate sees two
    // separate edits.
    keys().keyDown("1").keyDown("2").dispatch();
    EXPECT_EQ(field->stringValue(), "12");
    EXPECT_EQ(delegate->seen, (std::vector<std::string> {"1", "12"})) << "the delegate hears of every edit";
    EXPECT_TRUE(actions.empty()) << "the value goes out when editing ends";
}

TEST_F(TextFieldEditing, AClickPutsTheCaretAtThePointerAndADragSelects)
{
    field->setStringValue("hello world");
    // Measured in the text the field holds at the call, so the text has to be set before a script
    // is built with it.
    auto at = [this](std::size_t index) { return Point {field->locationOfIndex(index), 11}; };
    // One point to the right of the boundary at 5, which must still round to 5 and not to 6.
    EventScript(*window).click(*field, Point {at(5).x + 1, 11}).dispatch();
    ASSERT_TRUE(field->isEditing()) << "a click gives the field the keys";
    EXPECT_EQ(field->editor().caret(), 5u);
    EXPECT_FALSE(field->editor().hasSelection());

    // The release counts as the last step of the drag: the selection reaches 3 with the drag and 5
    // with the release.
    EventScript(*window).mouseDown(*field, at(0)).mouseDragged(*field, at(3)).mouseUp(*field, at(5)).dispatch();
    EXPECT_EQ(field->editor().selectedText(), "hello");
    // The anchor is still at 0 from the drag before, so the click at 11 takes in the whole text.
    EventScript(*window).click(*field, at(11), shift).dispatch();
    EXPECT_EQ(field->editor().selectedText(), "hello world") << "Shift extends from the anchor";
    // The last argument is the click count, and the one before it holds the flags. The first click
    // only places the caret; the second, counted as 2, selects the word around 3.
    EventScript(*window).click(*field, at(3)).click(*field, at(3), 0, 2).dispatch();
    EXPECT_EQ(field->editor().selectedText(), "hello") << "a double click selects a word";
    EventScript(*window).click(*field, at(8), 0, 3).dispatch();
    EXPECT_EQ(field->editor().selectedText(), "hello world") << "a triple click selects everything";
    // The double press at 8 selects "world", from 6 to 11. Dragging back into "hello" has to keep
    // that word selected, so the anchor moves to its far end, 11, and the selection grows to the
    // start of the text.
    EventScript(*window)
        .mouseDown(*field, at(8), 0, 2)
        .mouseDragged(*field, at(3))
        .mouseUp(*field, at(3), 0, 2)
        .dispatch();
    EXPECT_EQ(field->editor().selectedText(), "hello world") << "a double click's drag selects whole words";
    EXPECT_EQ(field->editor().anchor(), 11u) << "the anchor is the end of the word pressed on";
}

TEST_F(TextFieldEditing, RightAlignedTextEndsAtTheRightAndTheCaretStaysInSight)
{
    // The font is fixed here since the expected width below is measured with it.
    field->setFont(Font("DejaVu Sans", 10));
    field->setAlignment(TextAlignment::Right);
    field->setStringValue("999");
    // Fits the field to three digits; the width then stays as it is for the longer text typed
    // below.
    field->sizeToFit();
    float digits = field->font().sizeOfString("999").width;
    EXPECT_EQ(field->frame().width(), std::ceil(digits) + 7) << "three digits, the insets and the caret";
    field->setIntValue(2);
    // Index 1 is the end of the single digit "2", which with right alignment is the right edge of
    // the text area.
    EXPECT_FLOAT_EQ(field->locationOfIndex(1), field->textRect().maxX());

    focus();
    // Right first collapses the selection to its end; otherwise the "1" would replace the "2". The
    // six digits that follow from this don't fit into the room for three.
    keys().keyDown("", KeyCode::RightArrow).keyDown("1").keyDown("0").keyDown("0").keyDown("1").keyDown("7").dispatch();
    ASSERT_EQ(field->stringValue(), "210017");
    float caret = field->locationOfIndex(field->editor().caret());
    EXPECT_GE(caret, field->textRect().minX());
    EXPECT_LE(caret, field->textRect().maxX()) << "text wider than the field moves to keep the caret visible";
    // Up moves the caret to the start, so the text has to slide back until its beginning is at the
    // left edge.
    keys().keyDown("", KeyCode::UpArrow).dispatch();
    EXPECT_FLOAT_EQ(field->locationOfIndex(0), field->textRect().minX());
}

TEST_F(TextFieldEditing, MovesTheCaretAndExtendsTheSelectionWithShift)
{
    field->setStringValue("hello");
    focus();
    // Right drops the initial selection and leaves the caret at 5, Left goes to 4 and Shift+Left
    // selects the second l, which "L" replaces. Up goes to the start, where Delete has nothing to
    // remove and ForwardDelete takes the h. The last key extends by a word and so selects "elLo".
    keys()
        .keyDown("", KeyCode::RightArrow)
        .keyDown("", KeyCode::LeftArrow)
        .keyDown("", KeyCode::LeftArrow, shift)
        .keyDown("L")
        .keyDown("", KeyCode::UpArrow)
        .keyDown("", KeyCode::Delete)
        .keyDown("", KeyCode::ForwardDelete)
        .keyDown("", KeyCode::RightArrow, command | shift)
        .dispatch();
    EXPECT_EQ(field->stringValue(), "elLo");
    EXPECT_EQ(field->editor().selectedText(), "elLo");
    EXPECT_EQ(delegate->seen, (std::vector<std::string> {"helLo", "elLo"}))
        << "a deletion that deletes nothing is no edit";
}

TEST_F(TextFieldEditing, KeysThatTypeNoTextMoveOrDeleteByMeaning)
{
    struct Case {
        char const* name;
        std::size_t caret;
        // Special keys arrive with characters too, and none of those may end up in the text.
        std::string characters; // as the desktop host sends them
        uint16_t keyCode;
        uint32_t flags;
        std::string text;
        std::size_t anchor, expectedCaret;
    };
    uint32_t const none = 0;
    // The field holds "one two" with the caret at `caret`.
    // clang-format off
    Case const cases[] = {
        {"Home",                   5, "\uf729",  KeyCode::Home,      none,            "one two", 0, 0},
        {"End",                    2, "\uf72b",  KeyCode::End,       none,            "one two", 7, 7},
        {"Page Up",                5, "\uf72c",  KeyCode::PageUp,    none,            "one two", 0, 0},
        {"Page Down",              2, "\uf72d",  KeyCode::PageDown,  none,            "one two", 7, 7},
        {"Shift+Home",             5, "\uf729",  KeyCode::Home,      shift,           "one two", 5, 0},
        {"Shift+End",              2, "\uf72b",  KeyCode::End,       shift,           "one two", 2, 7},
        {"Shift+Page Up",          5, "\uf72c",  KeyCode::PageUp,    shift,           "one two", 5, 0},
        {"Ctrl+Home",              5, "\uf729",  KeyCode::Home,      command,         "one two", 0, 0},
        {"Insert",                 2, "\uf727",  KeyCode::Help,      none,            "one two", 2, 2},
        {"F5",                     2, "\uf708",  KeyCode::F5,        none,            "one two", 2, 2},
        {"a function key unknown", 2, "\uf72d",  0,                  none,            "one two", 2, 2},
        {"a C1 control character", 2, "\xc2\x85", 0,                none,            "one two", 2, 2},
        {"DEL without a key code", 2, "\x7f",    0,                  none,            "one two", 2, 2},
        {"bytes that are no text", 2, "\xff",    0,                  none,            "one two", 2, 2},
        {"Ctrl+Left",              6, "\uf702",  KeyCode::LeftArrow, command,         "one two", 4, 4},
        {"Ctrl+Right",             1, "\uf703",  KeyCode::RightArrow, command,        "one two", 3, 3},
        {"Ctrl+Shift+Left",        6, "\uf702",  KeyCode::LeftArrow, command | shift, "one two", 6, 4},
        {"Ctrl+Backspace",         7, "\x7f",    KeyCode::Delete,    command,         "one ",    4, 4},
        {"Ctrl+Delete",            3, "\uf728",  KeyCode::ForwardDelete, command,     "one",     3, 3},
    };
    // clang-format on
    for (auto const& c : cases) {
        // The field is shared by the rows and some of them delete, so the text is put back each
        // time.
        field->setStringValue("one two");
        focusWithCaretAt(c.caret);
        // Cleared after the field has been prepared and before the key is sent, so that the count
        // below covers this key alone.
        delegate->seen.clear();
        keys().keyDown(c.characters, c.keyCode, c.flags).dispatch();
        EXPECT_EQ(field->stringValue(), c.text) << c.name;
        EXPECT_EQ(field->editor().anchor(), c.anchor) << c.name;
        EXPECT_EQ(field->editor().caret(), c.expectedCaret) << c.name;
        // A key that changes the text is reported exactly once, and one that moves the caret or
        // does nothing isn't reported.
        EXPECT_EQ(delegate->seen.size(), c.text == "one two" ? 0u : 1u) << c.name;
    }
}

TEST_F(TextFieldEditing, ShowsTheIBeamWhereItsTextCanBeSelected)
{
    struct Case {
        char const* name;
        bool editable, selectable, enabled;
        // Without a value the field claims no cursor at that point, as for a label or a disabled
        // field.
        std::optional<Cursor> expected;
    };
    // clang-format off
    Case const cases[] = {
        {"editable",              true,  true,  true,  Cursor::IBeamCursor()},
        {"selectable only",       false, true,  true,  Cursor::IBeamCursor()},
        {"a label",               false, false, true,  std::nullopt},
        {"disabled",              true,  true,  false, std::nullopt},
    };
    // clang-format on
    for (auto const& c : cases) {
        // Each row sets the three properties anew, because the field keeps them from the row
        // before.
        field->setEditable(c.editable);
        field->setSelectable(c.selectable);
        field->setEnabled(c.enabled);
        // The point is converted out of the field's own coordinates because the cursor rectangles
        // are gathered from the content view.
        Point centre = field->convertPointToView({50, 11}, nullptr);
        EXPECT_EQ(CursorRects::gather(*content).cursorAtPoint(centre), c.expected) << c.name;
    }
}

TEST_F(TextFieldEditing, CutCopyAndPasteGoThroughTheGeneralClipboard)
{
    field->setStringValue("1000");
    focus();
    // Right and Shift+Left select the last 0, and cutting it leaves "100" with "0" on the
    // clipboard. Select all and copy replace that by "100", Right goes behind the text, and two
    // pastes make nine digits.
    keys()
        .keyDown("", KeyCode::RightArrow)
        .keyDown("", KeyCode::LeftArrow, shift)
        .keyDown("x", 0, command)
        .keyDown("a", 0, command)
        .keyDown("c", 0, command)
        .keyDown("", KeyCode::RightArrow)
        .keyDown("v", 0, command)
        .keyDown("v", 0, command)
        .dispatch();
    EXPECT_EQ(Clipboard::general().string(), "100");
    EXPECT_EQ(field->stringValue(), "100100100");
    // The cut and the two pastes; selecting and copying are no edits.
    EXPECT_EQ(delegate->seen.size(), 3u);
}

TEST_F(TextFieldEditing, TheOlderBindingsOfX11ProgramsCutCopyAndPasteToo)
{
    field->setStringValue("ab");
    focusWithCaretAt(0);
    // Shift+Right selects the a, Ctrl+Insert copies it and Shift+Delete cuts it, leaving "b".
    // Right goes behind the b, where Shift+Insert pastes the a twice.
    keys()
        .keyDown("\uf703", KeyCode::RightArrow, shift)
        .keyDown("\uf727", KeyCode::Help, command) // Ctrl+Insert
        .keyDown("\uf728", KeyCode::ForwardDelete, shift) // Shift+Delete
        .keyDown("\uf703", KeyCode::RightArrow)
        .keyDown("\uf727", KeyCode::Help, shift) // Shift+Insert
        .keyDown("\uf727", KeyCode::Help, shift)
        .dispatch();
    EXPECT_EQ(Clipboard::general().string(), "a");
    EXPECT_EQ(field->stringValue(), "baa");
}

TEST_F(TextFieldEditing, TheClipboardCanBeHandedToAHost)
{
    struct SystemClipboard : Clipboard::Backend {
        // Points to the test's own string and has no initial value, so it has to be set before the
        // backend is handed over.
        std::string* text;
        std::string string() const override { return *text; }
        void setString(std::string t) override { *text = std::move(t); }
    };
    std::string system = "from elsewhere";
    auto backend = std::make_unique<SystemClipboard>();
    backend->text = &system;
    Clipboard::general().setBackend(std::move(backend));
    focus();
    // Copies the selected "2", pastes it over itself, which leaves the caret behind it, and pastes
    // again.
    keys().keyDown("c", 0, command).keyDown("v", 0, command).keyDown("v", 0, command).dispatch();
    // Done before the checks, so that the string is out of use before it goes out of scope and the
    // last check reads the clipboard's own store.
    Clipboard::general().setBackend(nullptr);
    EXPECT_EQ(system, "2");
    EXPECT_EQ(field->stringValue(), "22");
    EXPECT_EQ(Clipboard::general().string(), "") << "back in the process, which kept nothing meanwhile";
}

TEST_F(TextFieldEditing, ShortcutsMayArriveAsTheControlCharactersOfTheirLetters)
{
    Clipboard::general().setString("5");
    focus();
    // A control character is its letter's place in the alphabet: 0x16 is V, 0x01 is A and 0x03 is
    // C. The paste replaces the selected "2" by "5", which is then selected and copied.
    keys().keyDown("\x16", 0, command).keyDown("\x01", 0, command).keyDown("\x03", 0, command).dispatch();
    EXPECT_EQ(field->stringValue(), "5");
    EXPECT_EQ(field->editor().selectedText(), "5");
}

TEST_F(TextFieldEditing, ADelegateMayPutTheOldTextBackAndTypingGoesOnAtTheEnd)
{
    // The loop count rule: 1 to 1000, anything else shows the current count again.
    unsigned count = 2;
    // Runs from within the field's own notice of an edit, so the field has to cope with its text
    // being replaced while it is still handling the key.
    delegate->reaction = [&](TextField& f) {
        // The cast makes one upper limit enough: -200 wraps round to 4294967096 and fails the test
        // against 1000.
        auto v = static_cast<uint32_t>(f.intValue());
        if (v != 0 && v <= 1000)
            count = v;
        else
            f.setIntValue(int(count));
    };
    focus();
    // Deleting the selected "2" leaves an empty text, which reads as 0 and is refused.
    keys().keyDown("", KeyCode::Delete).dispatch();
    EXPECT_EQ(field->stringValue(), "2") << "clearing the field puts the count back at once";
    // Only works if the caret is at the end of the text put back: 20 and 200 are accepted, and
    // 2000 gives way to 200.
    keys().keyDown("0").keyDown("0").keyDown("0").dispatch();
    EXPECT_EQ(count, 200u) << "2000 was refused after 200";
    EXPECT_EQ(field->stringValue(), "200");
    // Puts the minus in front, so the text briefly is "-200".
    keys().keyDown("", KeyCode::UpArrow).keyDown("-").dispatch();
    EXPECT_EQ(field->stringValue(), "200") << "a negative number reads as more than 1000";
}

TEST_F(TextFieldEditing, ReturnSendsTheValueAndEndingAChangedEditSendsItToo)
{
    focus();
    // The new value is sent, but the field keeps the keys.
    keys().keyDown("7").keyDown("", KeyCode::Return).dispatch();
    EXPECT_EQ(actions, (std::vector<std::string> {"7"}));
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(field->editor().selectedText(), "7") << "Return selects the text";

    // The x is typed and deleted again, so Tab finds the text equal to what Return sent and has
    // nothing to send.
    keys()
        .keyDown("", KeyCode::RightArrow)
        .keyDown("x")
        .keyDown("", KeyCode::Delete)
        .keyDown("\t", KeyCode::Tab)
        .dispatch();
    EXPECT_EQ(actions.size(), 1u) << "nothing changed since Return";
    EXPECT_TRUE(field->isEditing()) << "Tab comes round to the only field again";
    EXPECT_EQ(field->editor().selectedText(), "7");

    // Tab has selected the "7", so the 8 replaces it and the value differs from the one sent last.
    keys().keyDown("8").keyDown("\t", KeyCode::Tab).dispatch();
    EXPECT_EQ(actions, (std::vector<std::string> {"7", "8"})) << "Tab ends the edit, which sends the new value";
    keys().keyDown("9").dispatch();
    // Editing also ends when the keys are taken away from code, and the changed value must not get
    // lost.
    window->makeFirstResponder(window.get());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(actions, (std::vector<std::string> {"7", "8", "9"}));
}

TEST_F(TextFieldEditing, AContinuousFieldSendsEveryEdit)
{
    field->setContinuous(true);
    focus();
    // The action gets the text as typed, including the unfinished "4.".
    keys().keyDown("4").keyDown(".").keyDown("5").dispatch();
    EXPECT_EQ(actions, (std::vector<std::string> {"4", "4.", "4.5"}));
}

TEST_F(TextFieldEditing, KeysItDoesNotTakeGoAlongTheResponderChain)
{
    focus();
    // A shortcut without a meaning for the field, Escape and a function key; each must reach the
    // content view unchanged and leave no trace in the text.
    keys().keyDown("s", 0, command).keyDown("\x1b", KeyCode::Escape).keyDown("\uf704", KeyCode::F1).dispatch();
    EXPECT_EQ(content->keys, (std::vector<std::string> {"s", "\x1b", "\uf704"}));
    EXPECT_EQ(field->stringValue(), "2");
}

TEST_F(TextFieldEditing, ASelectableFieldThatIsNotEditableOnlyCopies)
{
    field->setStringValue("452.5");
    field->setEditable(false);
    field->setSelectable(true);
    focus();
    // The copy works because taking the keys has selected the whole text; the typed 9, the Delete
    // and the paste must each be ignored.
    keys().keyDown("9").keyDown("", KeyCode::Delete).keyDown("c", 0, command).keyDown("v", 0, command).dispatch();
    EXPECT_EQ(field->stringValue(), "452.5");
    EXPECT_EQ(Clipboard::general().string(), "452.5");
    EXPECT_TRUE(delegate->seen.empty());
}

TEST_F(TextFieldEditing, ALabelNeverTakesTheKeys)
{
    auto label = TextField::labelWithString("Duration");
    content->addSubview(label);
    // The refusal is reported by the return value, so a caller can tell that the keys stayed where
    // they were.
    EXPECT_FALSE(window->makeFirstResponder(label.get()));
    EXPECT_FALSE(label->isBezeled());
    EXPECT_FALSE(label->drawsBackground());
}

TEST_F(TextFieldEditing, LeavingTheWindowEndsEditing)
{
    focus();
    // The field goes while it still has the keys; the window has to take them back, or its first
    // responder would be a view that is no longer in it.
    field->removeFromSuperview();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(window->firstResponder(), window.get());
}
