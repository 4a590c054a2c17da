#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// The text of a single-line field with its caret and selection: what typing, deleting, moving and the clipboard
// commands do to it. Positions are byte offsets into the UTF-8 text, always on character boundaries; the
// selection runs between the anchor and the caret. Words are runs of letters and digits (every character beyond
// ASCII counts as a letter).
class TextEditor {
public:
    // Whether a caret movement moves the selection's active end only (Extend) or collapses it (Move).
    enum class Selection { Move, Extend };

    std::string const& text() const { return _text; }
    // The caret goes to the end, nothing selected.
    void setText(std::string text);

    std::size_t caret() const { return _caret; }
    std::size_t anchor() const { return _anchor; }
    std::size_t selectionStart() const { return std::min(_anchor, _caret); }
    std::size_t selectionEnd() const { return std::max(_anchor, _caret); }
    bool hasSelection() const { return _anchor != _caret; }
    std::string selectedText() const;
    // Positions beyond the text go to its end; positions inside a character go to its start.
    void select(std::size_t anchor, std::size_t caret);
    void selectAll() { select(0, _text.size()); }

    void moveLeft(Selection selection);
    void moveRight(Selection selection);
    // To the start of the word before the caret, to the end of the word after it.
    void moveWordLeft(Selection selection);
    void moveWordRight(Selection selection);
    void moveToStart(Selection selection);
    void moveToEnd(Selection selection);
    // Selects the word at a position, or the run of blanks or of punctuation there (a double click).
    void selectWord(std::size_t position);
    // The start and end of what selectWord would select.
    std::pair<std::size_t, std::size_t> wordRange(std::size_t position) const;

    // Each answers whether the text changed.
    // Replaces the selection; a line of its own, so line breaks and tabs become spaces and other control
    // characters are left out.
    bool insertText(std::string_view text);
    bool deleteBackward();
    bool deleteForward();
    // The selection, or else back to the start of the word before the caret, or on to the end of the word after it.
    bool deleteWordBackward();
    bool deleteWordForward();
    bool deleteSelection();

    // The same text, caret and selection.
    bool operator==(TextEditor const&) const = default;

private:
    std::size_t snapped(std::size_t position) const;
    std::size_t previousBoundary(std::size_t position) const;
    std::size_t nextBoundary(std::size_t position) const;
    void moveTo(std::size_t position, Selection selection);
    std::size_t wordStartBefore(std::size_t position) const;
    std::size_t wordEndAfter(std::size_t position) const;
    bool deleteTo(std::size_t position);

    std::string _text;
    std::size_t _anchor = 0;
    std::size_t _caret = 0;
};

} // namespace platform
