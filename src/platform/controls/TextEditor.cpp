#include "platform/controls/TextEditor.h"

#include <algorithm>

namespace platform {

namespace {

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string singleLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '\t')
            line += ' ';
        else if (byte >= 0x20 && byte != 0x7F)
            line += c;
    }
    return line;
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
    _caret = position;
    if (selection == Selection::Move)
        _anchor = position;
}

void TextEditor::moveLeft(Selection selection)
{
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

bool TextEditor::deleteBackward()
{
    if (deleteSelection())
        return true;
    if (_caret == 0)
        return false;
    select(previousBoundary(_caret), _caret);
    return deleteSelection();
}

bool TextEditor::deleteForward()
{
    if (deleteSelection())
        return true;
    if (_caret == _text.size())
        return false;
    select(_caret, nextBoundary(_caret));
    return deleteSelection();
}

} // namespace platform
