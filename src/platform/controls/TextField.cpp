#include "platform/controls/TextField.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/controls/Clipboard.h"
#include "platform/controls/ControlLook.h"
#include "platform/event/ModalLoop.h"
#include "platform/graphics/GraphicsStateSaver.h"
#include "platform/runloop/RunLoop.h"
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

// The letter of a Command shortcut; a host may hand over the control character that the letter types with Ctrl.
std::string commandLetter(std::string const& characters)
{
    if (characters.size() == 1 && characters[0] >= 1 && characters[0] <= 26)
        return std::string(1, char('a' + characters[0] - 1));
    if (characters.size() == 1 && characters[0] >= 'A' && characters[0] <= 'Z')
        return std::string(1, char(characters[0] - 'A' + 'a'));
    return characters;
}

constexpr double caretBlinkInterval = 0.5;
constexpr float bezelRadius = 2;

} // namespace

TextField::TextField(Rect frame)
    : Control(frame)
{
}

TextField::~TextField()
{
    stopBlinking();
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
    selectionDidChange();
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

void TextField::selectText()
{
    _editor.selectAll();
    selectionDidChange();
}

bool TextField::becomeFirstResponder()
{
    if (!acceptsFirstResponder())
        return false;
    _editing = true;
    _committedText = _editor.text();
    startBlinking();
    selectText();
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
    stopBlinking();
    _editor.moveToEnd(TextEditor::Selection::Move);
    selectionDidChange();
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
    std::string key = commandLetter(event.characters());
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
    selectionDidChange();
}

// After a key that may have changed the text: the delegate hears of every change.
void TextField::edit(bool changed)
{
    selectionDidChange();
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

// Blinking restarts with the caret shown whenever it moves, so that it never hides while the user types.
void TextField::selectionDidChange()
{
    scrollToCaret();
    _caretOn = true;
    setNeedsDisplay();
}

void TextField::startBlinking()
{
    if (_blinkTimer)
        return;
    std::weak_ptr<View> weak = weak_from_this();
    _blinkTimer = RunLoop::main().scheduleTimer(caretBlinkInterval, true, [weak] {
        if (auto view = weak.lock()) {
            auto& field = static_cast<TextField&>(*view);
            field._caretOn = !field._caretOn;
            field.setNeedsDisplay();
        }
    });
}

void TextField::stopBlinking()
{
    if (!_blinkTimer)
        return;
    _blinkTimer->invalidate();
    _blinkTimer.reset();
}

Size TextField::fittingSize() const
{
    Font f = font();
    float width = std::ceil(f.sizeOfString(_editor.text()).width) + 2 * textInset() + 1;
    float height = std::ceil(f.ascender() - f.descender()) + (_bezeled ? 6 : 2);
    return Size {width, height};
}

Rect TextField::textRect() const
{
    return bounds().insetBy(textInset(), 0);
}

float TextField::textWidth(std::size_t length) const
{
    return font().sizeOfString(std::string_view(_editor.text()).substr(0, length)).width;
}

// Text that fits is aligned; wider text starts at the left, moved by the scroll offset.
float TextField::textStart() const
{
    Rect area = textRect();
    float width = textWidth(_editor.text().size());
    if (width <= area.width())
        return ControlLook::textStart(width, area, _alignment);
    return area.minX() - _scrollOffset;
}

float TextField::locationOfIndex(std::size_t index) const
{
    return textStart() + textWidth(index);
}

std::size_t TextField::indexAtLocation(float x) const
{
    TextEditor probe = _editor;
    probe.moveToStart(TextEditor::Selection::Move);
    std::size_t nearest = 0;
    float distance = std::abs(locationOfIndex(0) - x);
    while (probe.caret() < probe.text().size()) {
        probe.moveRight(TextEditor::Selection::Move);
        float d = std::abs(locationOfIndex(probe.caret()) - x);
        if (d < distance) {
            distance = d;
            nearest = probe.caret();
        }
    }
    return nearest;
}

void TextField::scrollToCaret()
{
    float visible = textRect().width();
    float width = textWidth(_editor.text().size());
    if (!_editing || width <= visible) {
        _scrollOffset = 0;
        return;
    }
    float caret = textWidth(_editor.caret());
    if (caret < _scrollOffset)
        _scrollOffset = caret;
    else if (caret > _scrollOffset + visible - 1)
        _scrollOffset = caret - visible + 1;
    _scrollOffset = std::clamp(_scrollOffset, 0.0f, width - visible + 1);
}

// A press puts the caret at the pointer (Shift extends the selection), a drag selects, a double press selects
// everything.
void TextField::mouseDown(Event const& event)
{
    auto* tracking = window();
    if (!_editing || !tracking) {
        Control::mouseDown(event);
        return;
    }
    auto keepAlive = shared_from_this();
    auto index
        = [this](Event const& e) { return indexAtLocation(convertPointFromView(e.locationInWindow(), nullptr).x); };
    if (event.clickCount() >= 2) {
        selectText();
        return;
    }
    std::size_t anchor = event.hasModifier(ModifierFlag::Shift) ? _editor.anchor() : index(event);
    _editor.select(anchor, index(event));
    selectionDidChange();
    ModalLoop loop(*tracking);
    for (;;) {
        Event next = loop.nextEventMatchingMask(leftMouseUpMask | leftMouseDraggedMask);
        _editor.select(anchor, index(next));
        selectionDidChange();
        if (next.type() == EventType::LeftMouseUp)
            break;
    }
}

void TextField::drawRect(GraphicsContext& context, Rect)
{
    if (_bezeled)
        ControlLook::drawBezel(
            context, bounds(), bezelRadius, isEnabled() ? ControlLook::Face::Normal : ControlLook::Face::Disabled);
    else if (_drawsBackground)
        context.fillRect(bounds(), ControlLook::backgroundColor());
    if (_editing)
        ControlLook::drawFocusRing(context, bounds(), bezelRadius);

    GraphicsStateSaver saved(context);
    Rect area = textRect();
    context.clipToRect(area);
    Font f = font();
    float bottom = ControlLook::lineBottom(f, area);
    float lineHeight = f.ascender() - f.descender();
    if (_editing && _editor.hasSelection()) {
        float start = locationOfIndex(_editor.selectionStart());
        float end = locationOfIndex(_editor.selectionEnd());
        context.fillRect(Rect(start, bottom, end - start, lineHeight), ControlLook::selectedTextBackgroundColor());
    }
    if (!_editor.text().empty())
        context.drawString(_editor.text(), Point {textStart(), bottom}, f, ControlLook::textColor(isEnabled()));
    if (isCaretShown()) {
        float x = std::round(locationOfIndex(_editor.caret()));
        context.fillRect(Rect(x, bottom, 1, lineHeight), ControlLook::textColor(true));
    }
}

} // namespace platform
