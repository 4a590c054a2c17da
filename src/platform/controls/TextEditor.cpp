/*
 * Edits one line of UTF-8 text kept with two byte offsets, the anchor and the caret. Moves work
 * out a target offset and end in moveTo, which also moves the anchor unless the selection is being
 * extended. Deletions without a selection first select up to their target, so they and insertText
 * all erase through deleteSelection. Offsets stay on character boundaries because positions from
 * outside pass through snapped and the others come from boundary or word searches.
 */
#include "platform/controls/TextEditor.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// In UTF-8 the bytes after a character's first have the top bits 10: "é" is C3 A9, and A9 & C0
// gives 80.
bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string singleLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    // Each byte is judged by itself, so "\r\n" becomes two spaces, while bytes from 0x80 up pass
    // unchanged and keep longer characters whole.
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '\t')
            line += ' ';
        else if (byte >= 0x20 && byte != 0x7F)
            line += c;
    }
    return line;
}

// Words, blanks and punctuation: a double click selects a run of one kind, word moves skip all but words.
enum class CharacterKind { Word, Blank, Punctuation };

CharacterKind kindOf(char c)
{
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || std::isalnum(byte) || c == '_')
        return CharacterKind::Word;
    return c == ' ' ? CharacterKind::Blank : CharacterKind::Punctuation;
}

bool isWordByte(char c)
{
    return kindOf(c) == CharacterKind::Word;
}

} // namespace

void TextEditor::setText(std::string text)
{
    _text = std::move(text);
    _anchor = _caret = _text.size();
}

std::string TextEditor::selectedText() const
{
    return _text.substr(selectionStart(), selectionEnd() - selectionStart());
}

std::size_t TextEditor::snapped(std::size_t position) const
{
    position = std::min(position, _text.size());
    // In "aé" (61 C3 A9) position 2 is inside "é" and steps back to 1; the end, 3, has no byte to
    // read and stays.
    while (position > 0 && position < _text.size() && isContinuationByte(_text[position]))
        --position;
    return position;
}

std::size_t TextEditor::previousBoundary(std::size_t position) const
{
    return position == 0 ? 0 : snapped(position - 1);
}

std::size_t TextEditor::nextBoundary(std::size_t position) const
{
    if (position >= _text.size())
        return _text.size();
    ++position;
    while (position < _text.size() && isContinuationByte(_text[position]))
        ++position;
    return position;
}

void TextEditor::select(std::size_t anchor, std::size_t caret)
{
    _anchor = snapped(anchor);
    _caret = snapped(caret);
}

void TextEditor::moveTo(std::size_t position, Selection selection)
{
    // The position is stored unchecked, so callers must pass a character boundary within the text.
    _caret = position;
    if (selection == Selection::Move)
        _anchor = position;
}

void TextEditor::moveLeft(Selection selection)
{
    // With 1 to 4 selected, a plain left goes to 1 and a plain right to 4, without stepping over a
    // further character.
    if (selection == Selection::Move && hasSelection())
        moveTo(selectionStart(), selection);
    else
        moveTo(previousBoundary(_caret), selection);
}

void TextEditor::moveRight(Selection selection)
{
    if (selection == Selection::Move && hasSelection())
        moveTo(selectionEnd(), selection);
    else
        moveTo(nextBoundary(_caret), selection);
}

// Bytes of one character are all word bytes, so runs of them end on character boundaries.
std::size_t TextEditor::wordStartBefore(std::size_t position) const
{
    // In "foo, bar" from 5, this loop steps back over the blank and the comma to 3, and the next
    // one over the word to 0.
    while (position > 0 && !isWordByte(_text[position - 1]))
        --position;
    while (position > 0 && isWordByte(_text[position - 1]))
        --position;
    return position;
}

std::size_t TextEditor::wordEndAfter(std::size_t position) const
{
    while (position < _text.size() && !isWordByte(_text[position]))
        ++position;
    while (position < _text.size() && isWordByte(_text[position]))
        ++position;
    return position;
}

void TextEditor::moveWordLeft(Selection selection)
{
    // A plain move starts from the selection's edge, an extending one from the caret, which is the
    // end that moves.
    moveTo(wordStartBefore(selection == Selection::Move ? selectionStart() : _caret), selection);
}

void TextEditor::moveWordRight(Selection selection)
{
    moveTo(wordEndAfter(selection == Selection::Move ? selectionEnd() : _caret), selection);
}

std::pair<std::size_t, std::size_t> TextEditor::wordRange(std::size_t position) const
{
    position = snapped(position);
    if (_text.empty())
        return {0, 0};
    // At the end, the word that ends there.
    CharacterKind kind = kindOf(_text[position < _text.size() ? position : position - 1]);
    // At the end of the text only the start can move: "ab " at 3 takes the kind of its last blank
    // and gives 2 to 3.
    std::size_t start = position, end = position;
    while (start > 0 && kindOf(_text[start - 1]) == kind)
        --start;
    while (end < _text.size() && kindOf(_text[end]) == kind)
        ++end;
    return {start, end};
}

void TextEditor::selectWord(std::size_t position)
{
    auto [start, end] = wordRange(position);
    select(start, end);
}

void TextEditor::moveToStart(Selection selection)
{
    moveTo(0, selection);
}

void TextEditor::moveToEnd(Selection selection)
{
    moveTo(_text.size(), selection);
}

bool TextEditor::insertText(std::string_view text)
{
    std::string line = singleLine(text);
    bool deleted = deleteSelection();
    // With nothing left to insert, the text has changed only if a selection was removed.
    if (line.empty())
        return deleted;
    _text.insert(_caret, line);
    moveTo(_caret + line.size(), Selection::Move);
    return true;
}

bool TextEditor::deleteSelection()
{
    if (!hasSelection())
        return false;
    std::size_t start = selectionStart();
    _text.erase(start, selectionEnd() - start);
    moveTo(start, Selection::Move);
    return true;
}

// Deletes the selection, or else from the caret to position.
bool TextEditor::deleteTo(std::size_t position)
{
    // Backward at the start or forward at the end, position equals the caret, so the selection
    // stays empty and the answer is false.
    if (!hasSelection())
        select(position, _caret);
    return deleteSelection();
}

bool TextEditor::deleteBackward()
{
    return deleteTo(previousBoundary(_caret));
}

bool TextEditor::deleteForward()
{
    return deleteTo(nextBoundary(_caret));
}

bool TextEditor::deleteWordBackward()
{
    return deleteTo(wordStartBefore(_caret));
}

bool TextEditor::deleteWordForward()
{
    return deleteTo(wordEndAfter(_caret));
}

} // namespace platform
