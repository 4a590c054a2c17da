/*
 * Keeps two stacks of steps, one to undo and one to redo, each step holding whole editor states
 * instead of differences. Recording pushes onto the undo stack or extends its top; undoing and
 * redoing move the top step across and hand back the state on its far side, which the caller puts
 * in place.
 */
#include "platform/controls/TextUndoHistory.h"

namespace platform {

namespace {

char const* nameOf(TextUndoHistory::Kind kind)
{
    switch (kind) {
    case TextUndoHistory::Kind::Typing:
        return "Typing";
    case TextUndoHistory::Kind::Delete:
        return "Delete";
    case TextUndoHistory::Kind::Cut:
        return "Cut";
    case TextUndoHistory::Kind::Paste:
        return "Paste";
    }
    return "";
}

bool joinsNext(TextUndoHistory::Kind kind)
{
    return kind == TextUndoHistory::Kind::Typing || kind == TextUndoHistory::Kind::Delete;
}

} // namespace

void TextUndoHistory::record(Kind kind, TextEditor const& before, TextEditor const& after)
{
    // A new edit starts from another state than the undone steps did, so they can't be redone.
    _redoSteps.clear();
    // Nothing happened in between, not even a move of the caret: the edit goes on.
    if (!_undoSteps.empty() && joinsNext(kind) && _undoSteps.back().kind == kind && _undoSteps.back().after == before) {
        // Only the end moves: typing "a" and then "b" leaves one step from "" to "ab", and one
        // undo takes back both.
        _undoSteps.back().after = after;
        return;
    }
    _undoSteps.push_back(Step {kind, before, after});
}

std::string TextUndoHistory::title(char const* verb, std::vector<Step> const& steps)
{
    return steps.empty() ? verb : std::string(verb) + " " + nameOf(steps.back().kind);
}

std::string TextUndoHistory::undoMenuItemTitle() const
{
    return title("Undo", _undoSteps);
}

std::string TextUndoHistory::redoMenuItemTitle() const
{
    return title("Redo", _redoSteps);
}

TextUndoHistory::Step const& TextUndoHistory::moveTop(std::vector<Step>& from, std::vector<Step>& to)
{
    // The stack must not be empty. The reference returned lasts until the stack changes, so undo
    // and redo copy the state out at once.
    to.push_back(std::move(from.back()));
    from.pop_back();
    return to.back();
}

TextEditor TextUndoHistory::undo()
{
    return moveTop(_undoSteps, _redoSteps).before;
}

TextEditor TextUndoHistory::redo()
{
    return moveTop(_redoSteps, _undoSteps).after;
}

void TextUndoHistory::clear()
{
    _undoSteps.clear();
    _redoSteps.clear();
}

} // namespace platform
