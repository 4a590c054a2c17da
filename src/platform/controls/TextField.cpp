/*
 * Shows and edits one line of text, which a TextEditor holds with its caret and selection. An
 * editing session runs from becomeFirstResponder to endEditing, and keys and edit commands act on
 * the text only within it. User changes go through edit, which records them for undo, or through
 * restore; both end in textDidChange, which scrolls, redraws, reports the value of a continuous
 * field and tells the delegate. Otherwise commit reports on Return, or on resigning with a text
 * that differs from _committedText. Drawing and hit testing share locationOfIndex and textStart,
 * so the pointer finds characters where they are drawn.
 */
#include "platform/controls/TextField.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/controls/Clipboard.h"
#include "platform/controls/ControlLook.h"
#include "platform/controls/TextKeyBindings.h"
#include "platform/event/ModalLoop.h"
#include "platform/graphics/GraphicsStateSaver.h"
#include "platform/runloop/RunLoop.h"
#include "platform/view/Window.h"

namespace platform {

namespace {

// The text after leading blanks and one plus sign, which the number readers don't take.
std::string_view numberStart(std::string const& text)
{
    // The result points into text, so it must not outlive that string; "  +12" gives "12".
    std::string_view view = text;
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t'))
        view.remove_prefix(1);
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    return view;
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
    // The repeating timer belongs to the run loop as well, so it has to be invalidated and not
    // merely released.
    stopBlinking();
}

std::shared_ptr<TextField> TextField::labelWithString(std::string text)
{
    auto label = make();
    label->setStringValue(std::move(text));
    label->setEditable(false);
    // Both flags must be off, since isSelectable also answers true for an editable field.
    label->setSelectable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
    return label;
}

void TextField::setStringValue(std::string text)
{
    // Set even when the text is the same, so that ending the editing later does not report a value
    // the program itself has set.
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
        // Stopping at INT_MAX + 1 keeps long digit strings from overflowing and still leaves room
        // for INT_MIN: "-99999999999" is held at 2147483648, negated and returned as -2147483648.
        // Reading ends at the first other character, so "12abc" gives 12.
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
    // Reading stops where the number does, so "2.5kg" gives 2.5. An out-of-range "1e999" comes
    // back as an error, while "inf" and "nan" are read successfully and need the finite check to
    // become 0.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

void TextField::setDoubleValue(double value)
{
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so the buffer suffices; to_chars
    // writes no terminating null, hence the length from result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    setStringValue(std::string(buffer, result.ptr));
}

void TextField::setEditable(bool editable)
{
    if (editable == _editable)
        return;
    _editable = editable;
    setNeedsDisplay();
    // isSelectable depends on this flag too, and resetCursorRects decides by it whether the I-beam
    // shows.
    cursorRectsDidChange();
}

void TextField::setSelectable(bool selectable)
{
    if (selectable == _selectable)
        return;
    _selectable = selectable;
    cursorRectsDidChange();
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
    // The text at the start of the session is what resignFirstResponder compares with to see
    // whether there is anything to report.
    _committedText = _editor.text();
    _history.clear();
    startBlinking();
    // All selected, but shown as before: a click that gave the field the keys lands where it points.
    _editor.selectAll();
    _caretOn = true;
    setNeedsDisplay();
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!_editing)
        return true;
    // Handlers called by commit may drop the last reference to the field. The lock gives null,
    // where shared_from_this would throw, if no shared pointer owns it.
    auto keepAlive = weak_from_this().lock();
    // Editing ends before the value is reported, so handlers already find isEditing false. A text
    // that Return or a continuous field has committed equals _committedText and is not reported
    // again.
    bool changed = _editor.text() != _committedText;
    endEditing();
    if (changed)
        commit();
    return true;
}

// What was typed is the model's from now on: its undo is the window's.
void TextField::endEditing()
{
    // Cleared before selectionDidChange runs, because scrollToCaret then resets the offset to 0
    // and a long text shows from its beginning again.
    _editing = false;
    _history.clear();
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
    // Updated before the handlers run: if one of them makes the field resign, the same text is not
    // reported a second time.
    _committedText = _editor.text();
    valueChangedByUser();
}

void TextField::keyDown(Event const& event)
{
    if (!_editing) {
        Control::keyDown(event);
        return;
    }
    // An action or the delegate may release the field during handleKey, yet it is still needed for
    // the call after it.
    auto keepAlive = shared_from_this();
    if (!handleKey(event))
        Control::keyDown(event);
}

// Tab and the keys the field has no use for go along the responder chain.
bool TextField::handleKey(Event const& event)
{
    // Bound keys are tried before typed text. They count as handled even if they change nothing,
    // so a backspace at the start of the text does not travel on along the responder chain.
    if (auto movement = TextKeyBindings::movement(event)) {
        move(movement, event);
        return true;
    }
    if (auto command = TextKeyBindings::editCommand(event)) {
        performEditCommand(*command);
        return true;
    }
    if (auto deletion = TextKeyBindings::deletion(event)) {
        edit(TextUndoHistory::Kind::Delete, [&] { return (_editor.*deletion)(); });
        return true;
    }
    if (event.keyCode() == KeyCode::Return) {
        // Return reports the value even when it is unchanged, and the session goes on with
        // everything selected, so the next typing replaces the text.
        commit();
        selectText();
        return true;
    }
    if (event.hasModifier(ModifierFlag::Command | ModifierFlag::Control) || !isTypedText(event.characters()))
        return false;
    edit(TextUndoHistory::Kind::Typing, [&] { return _editor.insertText(event.characters()); });
    return true;
}

std::optional<EditCommandState> TextField::editCommandState(EditCommand command) const
{
    if (!_editing)
        return std::nullopt;
    bool selection = _editor.hasSelection();
    switch (command) {
    case EditCommand::Undo:
        return EditCommandState {_history.canUndo(), _history.undoMenuItemTitle()};
    case EditCommand::Redo:
        return EditCommandState {_history.canRedo(), _history.redoMenuItemTitle()};
    case EditCommand::Cut:
        // Cut needs an editable field, but Copy only a selection, so it also works in a field that
        // is merely selectable.
        return EditCommandState {_editable && selection, {}};
    case EditCommand::Copy:
        return EditCommandState {selection, {}};
    case EditCommand::Paste:
        return EditCommandState {_editable, {}};
    case EditCommand::SelectAll:
        return EditCommandState {!_editor.text().empty(), {}};
    }
    return std::nullopt;
}

void TextField::performEditCommand(EditCommand command)
{
    if (!_editing)
        return;
    auto keepAlive = shared_from_this();
    switch (command) {
    case EditCommand::Undo:
        // Keys come here without asking editCommandState, so whether there is a step to undo is
        // checked again.
        if (_history.canUndo())
            restore(_history.undo());
        break;
    case EditCommand::Redo:
        if (_history.canRedo())
            restore(_history.redo());
        break;
    case EditCommand::Cut:
        // Checked before copying, so that a cut in a field that can't be edited leaves the
        // clipboard alone. The copy must precede the deletion, which removes the selection it
        // reads.
        if (!_editable)
            break;
        copySelection();
        edit(TextUndoHistory::Kind::Cut, [&] { return _editor.deleteSelection(); });
        break;
    case EditCommand::Copy:
        copySelection();
        break;
    case EditCommand::Paste:
        edit(TextUndoHistory::Kind::Paste, [&] { return _editor.insertText(Clipboard::general().string()); });
        break;
    case EditCommand::SelectAll:
        selectText();
        ownPrimarySelection();
        break;
    }
}

void TextField::copySelection()
{
    if (_editor.hasSelection())
        Clipboard::general().setString(_editor.selectedText());
}

// What the user selects is the primary selection, which a middle click pastes elsewhere.
void TextField::ownPrimarySelection()
{
    if (_editor.hasSelection())
        Clipboard::primarySelection().setString(_editor.selectedText());
}

void TextField::move(TextKeyBindings::Movement movement, Event const& event)
{
    bool extend = event.hasModifier(ModifierFlag::Shift);
    (_editor.*movement)(extend ? TextEditor::Selection::Extend : TextEditor::Selection::Move);
    selectionDidChange();
    // A plain move collapses the selection, so only an extending one can leave something new to
    // publish.
    if (extend)
        ownPrimarySelection();
}

// One edit of an editable field: the history keeps it, and textDidChange tells of it.
void TextField::edit(TextUndoHistory::Kind kind, std::function<bool()> const& operation)
{
    // The whole editor is copied, so undo brings back the caret and selection along with the text.
    // In a field that isn't editable the operation is never called, and a paste doesn't even read
    // the clipboard.
    TextEditor before = _editor;
    bool changed = _editable && operation();
    if (changed)
        _history.record(kind, before, _editor);
    textDidChange(changed);
}

void TextField::restore(TextEditor const& state)
{
    // The state is copied in first, as handlers run by textDidChange may end the editing and so
    // clear the history.
    _editor = state;
    textDidChange(true);
}

// After a key that may have changed the text: the delegate hears of every change.
void TextField::textDidChange(bool changed)
{
    selectionDidChange();
    if (!changed)
        return;
    // A handler run by commit may destroy the field, after which not even _delegate may be read.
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
    // The timer holds the field weakly, so blinking doesn't keep it alive. The cast is valid
    // because the pointer comes from this very TextField.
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
    // The extra 1 is the caret's width. A bezeled field with a text 40.2 wide gets 41 + 2 * 3 + 1
    // = 48.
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
    // The length counts bytes, not characters, and should be a character boundary as given by the
    // editor.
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
    // A copy of the editor walks the text character by character, so only boundaries are compared.
    // With boundaries at 0, 8 and 16, an x of 11 picks the one at 8; at 12 the strict comparison
    // keeps the left one. An x outside the text gives its first or last position.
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
    // With 100 visible, a text 250 wide and the caret at 180, an offset of 0 becomes 81, which
    // puts the caret at 99, the last column inside. The clamp allows up to 151, just enough for a
    // caret at the end, and pulls the text back after deletions have shortened it.
    float caret = textWidth(_editor.caret());
    if (caret < _scrollOffset)
        _scrollOffset = caret;
    else if (caret > _scrollOffset + visible - 1)
        _scrollOffset = caret - visible + 1;
    _scrollOffset = std::clamp(_scrollOffset, 0.0f, width - visible + 1);
}

std::size_t TextField::indexAtEvent(Event const& event) const
{
    return indexAtLocation(convertPointFromView(event.locationInWindow(), nullptr).x);
}

// A press puts the caret at the pointer (Shift extends the selection) and a drag selects; a double press selects
// a word and its drag whole words; a triple press selects everything.
void TextField::mouseDown(Event const& event)
{
    auto* tracking = window();
    if (!_editing || !tracking) {
        Control::mouseDown(event);
        return;
    }
    // The modal loop below handles events until the button is released, and the field must last
    // that long.
    auto keepAlive = shared_from_this();
    if (event.clickCount() >= 3) {
        performEditCommand(EditCommand::SelectAll);
        return;
    }
    bool byWords = event.clickCount() == 2;
    std::size_t at = indexAtEvent(event);
    Range pressed = byWords ? _editor.wordRange(at) : Range {at, at};
    // Taking the anchor as the pressed part lets selectFrom extend the existing selection in
    // either direction.
    if (!byWords && event.hasModifier(ModifierFlag::Shift))
        pressed = Range {_editor.anchor(), _editor.anchor()};
    selectFrom(pressed, event, byWords);
    ModalLoop loop(*tracking);
    for (;;) {
        Event next = loop.nextEventMatchingMask(leftMouseUpMask | leftMouseDraggedMask);
        // The release is applied as well, so the selection ends where the button came up; the
        // primary selection is set only once, after the loop.
        selectFrom(pressed, next, byWords);
        if (next.type() == EventType::LeftMouseUp)
            break;
    }
    ownPrimarySelection();
}

// Selects from what the press was on to the character (or the word) under the pointer, keeping the pressed part.
void TextField::selectFrom(Range pressed, Event const& event, bool byWords)
{
    std::size_t at = indexAtEvent(event);
    auto [start, end] = byWords ? _editor.wordRange(at) : Range {at, at};
    // With a word from 4 to 7 pressed, dragging to one at 0 to 3 selects from anchor 7 to caret 0,
    // and dragging to one at 8 to 11 from anchor 4 to caret 11. The pressed word stays selected
    // both ways.
    if (start < pressed.first)
        _editor.select(pressed.second, start);
    else
        _editor.select(pressed.first, std::max(end, pressed.second));
    selectionDidChange();
}

// A middle click pastes the primary selection at the pointer, as on X11 desktops.
void TextField::otherMouseDown(Event const& event)
{
    auto* w = window();
    if (!w || !_editable || !isEnabled()) {
        Control::otherMouseDown(event);
        return;
    }
    auto keepAlive = shared_from_this();
    if (!_editing && !w->makeFirstResponder(this))
        return;
    // Becoming first responder selects everything, so the caret is placed afterwards; otherwise
    // the paste would replace the whole text.
    std::size_t at = indexAtEvent(event);
    _editor.select(at, at);
    edit(TextUndoHistory::Kind::Paste, [&] { return _editor.insertText(Clipboard::primarySelection().string()); });
}

void TextField::resetCursorRects()
{
    if (isEnabled() && isSelectable())
        addCursorRect(bounds(), Cursor::IBeamCursor());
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

    // Clipping starts only after the bezel and the focus ring, which reach beyond the text area.
    // It cuts off text wider than the field, which textStart may place left of the area.
    GraphicsStateSaver saved(context);
    Rect area = textRect();
    context.clipToRect(area);
    Font f = font();
    float bottom = ControlLook::lineBottom(f, area);
    float lineHeight = f.ascender() - f.descender();
    // The highlight is filled before the text is drawn, or it would cover the characters.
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
