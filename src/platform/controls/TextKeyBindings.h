#pragma once

#include <optional>

#include "platform/controls/TextEditor.h"
#include "platform/event/EditCommand.h"

namespace platform {

class Event;

// What keys do to the text of a field, the way Linux desktops bind them: arrows by characters and with Ctrl
// (Command) by words, Home, End, Page Up and Page Down to the ends of the line, Shift extending the selection,
// Backspace and Delete by characters and with Ctrl by words, and the shortcuts of the Edit menu.
namespace TextKeyBindings {

using Movement = void (TextEditor::*)(TextEditor::Selection);
using Deletion = bool (TextEditor::*)();

// The caret movement of a key, or nullptr.
Movement movement(Event const& event);
// The deletion of a key, or nullptr.
Deletion deletion(Event const& event);
// The edit command of a Command (Ctrl) shortcut: Z undoes, Shift+Z redoes, X, C, V and A cut, copy, paste and
// select all; and Shift+Insert pastes, Ctrl+Insert copies, Shift+Delete cuts.
std::optional<EditCommand> editCommand(Event const& event);

} // namespace TextKeyBindings

} // namespace platform
