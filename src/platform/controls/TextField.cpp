#include "platform/controls/TextField.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/controls/Clipboard.h"
#include "platform/view/Window.h"

namespace platform {

namespace {

// The text after leading blanks and one plus sign, which the number readers don't take.
std::string_view numberStart(std::string const& text)
{
    std::string_view view = text;
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t'))
        view.remove_prefix(1);
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    return view;
}

// Typed characters are text only when they hold no control character (Return, Tab, Escape, Delete …).
bool isTypedText(std::string const& characters)
{
    if (characters.empty())
        return false;
    for (char c : characters) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

} // namespace

TextField::TextField(Rect frame)
    : Control(frame)
{
}

std::shared_ptr<TextField> TextField::labelWithString(std::string text)
{
    auto label = make();
    label->setStringValue(std::move(text));
    label->setEditable(false);
    label->setSelectable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
    return label;
}

void TextField::setStringValue(std::string text)
{
    _committedText = text;
    if (text == _editor.text())
        return;
    _editor.setText(std::move(text));
    setNeedsDisplay();
}

int TextField::intValue() const
{
    std::string_view text = numberStart(_editor.text());
    bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = std::min(value * 10 + (c - '0'), (long long)INT_MAX + 1);
    }
    value = negative ? -value : value;
    return int(std::clamp(value, (long long)INT_MIN, (long long)INT_MAX));
}

void TextField::setIntValue(int value)
{
    setStringValue(std::to_string(value));
}

double TextField::doubleValue() const
{
    std::string_view text = numberStart(_editor.text());
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

void TextField::setDoubleValue(double value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    setStringValue(std::string(buffer, result.ptr));
}

void TextField::setEditable(bool editable)
{
    if (editable == _editable)
        return;
    _editable = editable;
    setNeedsDisplay();
}

void TextField::setBezeled(bool bezeled)
{
    if (bezeled == _bezeled)
        return;
    _bezeled = bezeled;
    setNeedsDisplay();
}

void TextField::setDrawsBackground(bool draws)
{
    if (draws == _drawsBackground)
        return;
    _drawsBackground = draws;
    setNeedsDisplay();
}

void TextField::setAlignment(TextAlignment alignment)
{
    if (alignment == _alignment)
        return;
    _alignment = alignment;
    setNeedsDisplay();
}

bool TextField::becomeFirstResponder()
{
    if (!acceptsFirstResponder())
        return false;
    _editing = true;
    _committedText = _editor.text();
    _editor.selectAll();
    setNeedsDisplay();
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!_editing)
        return true;
    auto keepAlive = weak_from_this().lock();
    bool changed = _editor.text() != _committedText;
    endEditing();
    if (changed)
        commit();
    return true;
}

void TextField::endEditing()
{
    _editing = false;
    _editor.moveToEnd(TextEditor::Selection::Move);
    setNeedsDisplay();
}

void TextField::viewDidMoveToWindow()
{
    // A window forgets a first responder that leaves it without asking it to resign.
    if (!window() && _editing)
        endEditing();
}

void TextField::commit()
{
    _committedText = _editor.text();
    valueChangedByUser();
}

void TextField::keyDown(Event const& event)
{
    if (!_editing) {
        Control::keyDown(event);
        return;
    }
    auto keepAlive = shared_from_this();
    if (!handleKey(event))
        Control::keyDown(event);
}

bool TextField::handleKey(Event const& event)
{
    if (event.hasModifier(ModifierFlag::Command))
        return handleCommandKey(event);
    switch (event.keyCode()) {
    case KeyCode::LeftArrow:
        move(&TextEditor::moveLeft, event);
        return true;
    case KeyCode::RightArrow:
        move(&TextEditor::moveRight, event);
        return true;
    case KeyCode::UpArrow:
        move(&TextEditor::moveToStart, event);
        return true;
    case KeyCode::DownArrow:
        move(&TextEditor::moveToEnd, event);
        return true;
    case KeyCode::Delete:
        edit(_editable && _editor.deleteBackward());
        return true;
    case KeyCode::ForwardDelete:
        edit(_editable && _editor.deleteForward());
        return true;
    case KeyCode::Return:
        commit();
        selectText();
        return true;
    case KeyCode::Tab:
        if (auto* w = window())
            w->makeFirstResponder(w);
        return true;
    default:
        break;
    }
    if (event.hasModifier(ModifierFlag::Control) || !isTypedText(event.characters()))
        return false;
    edit(_editable && _editor.insertText(event.characters()));
    return true;
}

bool TextField::handleCommandKey(Event const& event)
{
    std::string const& key = event.characters();
    if (event.keyCode() == KeyCode::LeftArrow || event.keyCode() == KeyCode::RightArrow) {
        move(event.keyCode() == KeyCode::LeftArrow ? &TextEditor::moveToStart : &TextEditor::moveToEnd, event);
        return true;
    }
    if (key == "a") {
        selectText();
    } else if (key == "c") {
        if (_editor.hasSelection())
            Clipboard::general().setString(_editor.selectedText());
    } else if (key == "x" && _editable) {
        if (_editor.hasSelection())
            Clipboard::general().setString(_editor.selectedText());
        edit(_editor.deleteSelection());
    } else if (key == "v" && _editable) {
        edit(_editor.insertText(Clipboard::general().string()));
    } else {
        return false;
    }
    return true;
}

void TextField::move(void (TextEditor::*movement)(TextEditor::Selection), Event const& event)
{
    auto selection
        = event.hasModifier(ModifierFlag::Shift) ? TextEditor::Selection::Extend : TextEditor::Selection::Move;
    (_editor.*movement)(selection);
    setNeedsDisplay();
}

// After a key that may have changed the text: the delegate hears of every change.
void TextField::edit(bool changed)
{
    setNeedsDisplay();
    if (!changed)
        return;
    auto alive = weak_from_this();
    if (_continuous)
        commit();
    if (alive.expired())
        return;
    if (auto delegate = _delegate.lock())
        delegate->controlTextDidChange(*this);
}

} // namespace platform
