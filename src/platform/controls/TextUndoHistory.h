#pragma once

#include <string>
#include <vector>

#include "platform/controls/TextEditor.h"

namespace platform {

// The undo steps of one editing session of a text field. A step keeps the text with its caret and selection
// before and after an edit; typing or deleting that goes on from where the last step of its kind left off joins
// that step, as text undo does everywhere. Main thread only.
class TextUndoHistory {
public:
    // What an edit did; it names the step ("Undo Typing").
    enum class Kind { Typing, Delete, Cut, Paste };

    // An edit changed before into after.
    void record(Kind kind, TextEditor const& before, TextEditor const& after);
    bool canUndo() const { return !_undoSteps.empty(); }
    bool canRedo() const { return !_redoSteps.empty(); }
    // "Undo Typing", "Redo Paste"; plain "Undo" and "Redo" when there is nothing to take back.
    std::string undoMenuItemTitle() const;
    std::string redoMenuItemTitle() const;
    // The state to go back to; the step moves to the redo steps. Only when canUndo().
    TextEditor undo();
    // The state to go forward to again. Only when canRedo().
    TextEditor redo();
    void clear();

private:
    struct Step {
        Kind kind;
        TextEditor before;
        TextEditor after;
    };
    static std::string title(char const* verb, std::vector<Step> const& steps);
    static Step const& moveTop(std::vector<Step>& from, std::vector<Step>& to);

    std::vector<Step> _undoSteps;
    std::vector<Step> _redoSteps;
};

} // namespace platform
