/*
 * Turns key events into things a text field can do with its text: a caret movement, a deletion or
 * an edit command. The three lookups are independent and keep no state; each answers nullptr or
 * nullopt for a key that isn't its own. Movements and deletions come back as TextEditor member
 * pointers, so the caller applies them to its own editor and passes the selection mode to a
 * movement. Shift+ForwardDelete matches both deletion and editCommand, so a caller that wants the
 * cut has to ask editCommand first.
 */
#include "platform/controls/TextKeyBindings.h"

#include "platform/event/Event.h"

namespace platform::TextKeyBindings {

namespace {

bool byWords(Event const& event)
{
    return event.hasModifier(ModifierFlag::Command);
}

// The letter of a shortcut; a host may hand over the control character that the letter types with Ctrl.
char shortcutLetter(std::string const& characters)
{
    // Empty or longer text gives 0, which matches none of the shortcut cases.
    if (characters.size() != 1)
        return 0;
    char c = characters[0];
    // Ctrl+Z may arrive as character 26: 'a' + 26 - 1 is 'z'.
    if (c >= 1 && c <= 26)
        return char('a' + c - 1);
    // With Shift held the letter may come as 'Z'; folding it to 'z' lets Shift+Z reach the redo
    // case.
    if (c >= 'A' && c <= 'Z')
        return char(c - 'A' + 'a');
    return c;
}

} // namespace

Movement movement(Event const& event)
{
    switch (event.keyCode()) {
    case KeyCode::LeftArrow:
        return byWords(event) ? &TextEditor::moveWordLeft : &TextEditor::moveLeft;
    case KeyCode::RightArrow:
        return byWords(event) ? &TextEditor::moveWordRight : &TextEditor::moveRight;
    case KeyCode::UpArrow:
    case KeyCode::Home:
    case KeyCode::PageUp:
        return &TextEditor::moveToStart;
    case KeyCode::DownArrow:
    case KeyCode::End:
    case KeyCode::PageDown:
        return &TextEditor::moveToEnd;
    default:
        return nullptr;
    }
}

Deletion deletion(Event const& event)
{
    switch (event.keyCode()) {
    case KeyCode::Delete:
        return byWords(event) ? &TextEditor::deleteWordBackward : &TextEditor::deleteBackward;
    case KeyCode::ForwardDelete:
        return byWords(event) ? &TextEditor::deleteWordForward : &TextEditor::deleteForward;
    default:
        return nullptr;
    }
}

std::optional<EditCommand> editCommand(Event const& event)
{
    bool shift = event.hasModifier(ModifierFlag::Shift);
    bool command = event.hasModifier(ModifierFlag::Command);
    // The older bindings that X11 programs keep: Shift+Insert, Ctrl+Insert, Shift+Delete.
    if (event.keyCode() == KeyCode::Help && (shift || command))
        return shift ? EditCommand::Paste : EditCommand::Copy;
    if (event.keyCode() == KeyCode::ForwardDelete && shift && !command)
        return EditCommand::Cut;
    if (!command)
        return std::nullopt;
    switch (shortcutLetter(event.characters())) {
    case 'z':
        return shift ? EditCommand::Redo : EditCommand::Undo;
    case 'x':
        return EditCommand::Cut;
    case 'c':
        return EditCommand::Copy;
    case 'v':
        return EditCommand::Paste;
    case 'a':
        return EditCommand::SelectAll;
    default:
        return std::nullopt;
    }
}

} // namespace platform::TextKeyBindings
