#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/controls/Control.h"
#include "platform/controls/TextEditor.h"
#include "platform/controls/TextFieldDelegate.h"
#include "platform/controls/TextKeyBindings.h"
#include "platform/controls/TextUndoHistory.h"
#include "platform/runloop/Timer.h"

namespace platform {

// A single line of text that the user edits while the field is the first responder: typing, deleting and moving
// by characters and words, extending the selection (with Shift), and the edit commands (undo and redo of its own
// typing while it edits, cut, copy, paste, select all), from the keys (TextKeyBindings) or from a menu through the
// responder chain. A selection made by the user becomes the primary selection, which a middle click pastes.
// The delegate hears of every edit. The value is reported (binding, action) when Return is pressed or editing
// ends with a changed text, or at every edit when the field is continuous. Main thread only.
class TextField : public Control {
public:
    explicit TextField(Rect frame = {});
    ~TextField() override;
    static std::shared_ptr<TextField> make(Rect frame = {}) { return std::make_shared<TextField>(frame); }
    // Text that can be neither edited nor selected, with no bezel and no background.
    static std::shared_ptr<TextField> labelWithString(std::string text);

    std::string const& stringValue() const { return _editor.text(); }
    // While editing, the caret goes to the end.
    void setStringValue(std::string text);
    // The whole number the text starts with, after blanks: 0 when there is none, saturated at the int range.
    int intValue() const;
    void setIntValue(int value);
    // The number the text starts with, after blanks; 0 when there is none.
    double doubleValue() const override;
    // Written in the shortest form that reads back the same.
    void setDoubleValue(double value) override;

    bool isEditable() const { return _editable; }
    void setEditable(bool editable);
    bool isSelectable() const { return _selectable || _editable; }
    void setSelectable(bool selectable);
    bool isBezeled() const { return _bezeled; }
    void setBezeled(bool bezeled);
    bool drawsBackground() const { return _drawsBackground; }
    void setDrawsBackground(bool draws);
    TextAlignment alignment() const { return _alignment; }
    void setAlignment(TextAlignment alignment);
    bool isContinuous() const { return _continuous; }
    void setContinuous(bool continuous) { _continuous = continuous; }

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { _delegate = std::move(delegate); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return _delegate.lock(); }

    bool isEditing() const { return _editing; }
    // The caret and the selection.
    TextEditor const& editor() const { return _editor; }
    void selectText();
    // Whether the blinking caret shows right now.
    bool isCaretShown() const { return _editing && _caretOn && !_editor.hasSelection(); }

    // As wide as the text with room for the caret, as high as a line.
    Size fittingSize() const override;
    // Where the text and the caret go, in the field's coordinates: the x of a position in the text, and the
    // position nearest to an x.
    Rect textRect() const;
    float locationOfIndex(std::size_t index) const;
    std::size_t indexAtLocation(float x) const;

    bool acceptsFirstResponder() const override { return isEnabled() && isSelectable(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void mouseDown(Event const& event) override;
    void otherMouseDown(Event const& event) override;
    void keyDown(Event const& event) override;
    // While it edits, the field takes every edit command; its undo and redo are those of its own typing.
    std::optional<EditCommandState> editCommandState(EditCommand command) const override;
    void performEditCommand(EditCommand command) override;
    void viewDidMoveToWindow() override;
    // The I-beam over a field whose text can be selected.
    void resetCursorRects() override;
    void drawRect(GraphicsContext& context, Rect dirtyRect) override;

private:
    using Range = std::pair<std::size_t, std::size_t>;

    float textInset() const { return _bezeled ? 3.0f : 1.0f; }
    float textWidth(std::size_t length) const;
    float textStart() const;
    void scrollToCaret();
    void selectionDidChange();
    void startBlinking();
    void stopBlinking();
    bool handleKey(Event const& event);
    void move(TextKeyBindings::Movement movement, Event const& event);
    void edit(TextUndoHistory::Kind kind, std::function<bool()> const& operation);
    void restore(TextEditor const& state);
    void textDidChange(bool changed);
    void copySelection();
    void ownPrimarySelection();
    std::size_t indexAtEvent(Event const& event) const;
    void selectFrom(Range pressed, Event const& event, bool byWords);
    void commit();
    void endEditing();

    TextEditor _editor;
    TextUndoHistory _history;
    std::string _committedText;
    std::weak_ptr<TextFieldDelegate> _delegate;
    std::shared_ptr<Timer> _blinkTimer;
    // How far text wider than the field is moved left to keep the caret in sight.
    float _scrollOffset = 0;
    bool _caretOn = true;
    TextAlignment _alignment = TextAlignment::Left;
    bool _editable = true;
    bool _selectable = true;
    bool _bezeled = true;
    bool _drawsBackground = true;
    bool _continuous = false;
    bool _editing = false;
};

} // namespace platform
