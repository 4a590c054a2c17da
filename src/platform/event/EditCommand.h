#pragma once

#include <string>

namespace platform {

// The commands of an Edit menu. They go to the first responder and along the responder chain to the first
// responder that takes them (Responder::editCommandTarget): a text field while it edits, the window's undo manager.
enum class EditCommand { Undo, Redo, Cut, Copy, Paste, SelectAll };

// How the command's menu item shows: whether it acts now, and its title when the responder names it ("Undo Flip").
struct EditCommandState {
    bool enabled = false;
    std::string title;
};

} // namespace platform
