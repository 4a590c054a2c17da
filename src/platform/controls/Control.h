#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/controls/TargetAction.h"
#include "platform/controls/ValueBinding.h"
#include "platform/graphics/Font.h"
#include "platform/view/View.h"

namespace platform {

// How large a control is drawn (the classic values).
enum class ControlSize { Regular = 0, Small = 1, Mini = 2 };

// Where a control's text sits (the classic values).
enum class TextAlignment { Left = 0, Right = 1, Center = 2 };

// A view that the user operates: it sends its action when operated, and can show and set a model's value
// through a value binding. Main thread only.
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    explicit Control(Rect frame = {});

    // What operating the control calls, with the control as sender.
    void setAction(Action action) { _action = std::move(action); }
    // The action as a method of a target that the control doesn't keep alive: nothing is sent once it is gone.
    template <typename Target, typename Receiver>
    void setTarget(std::shared_ptr<Target> const& target, void (Receiver::*method)(Control&))
    {
        _action = targetAction(target, method);
    }
    bool hasAction() const { return bool(_action); }
    // Answers whether there was an action to send.
    bool sendAction();

    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    ControlSize controlSize() const { return _controlSize; }
    void setControlSize(ControlSize size);
    // The system font of the control size unless one was given.
    Font font() const;
    void setFont(Font font);
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    // The control's value as a number: a slider's position, a button's state, a field's number.
    virtual double doubleValue() const = 0;
    virtual void setDoubleValue(double value) = 0;

    // The "value" binding: the control shows the model's value now and after every change the model reports,
    // and sets it when the user changes the control.
    void bindValue(ValueBinding<double> binding);
    // The "enabled" binding: the control is enabled while the model's value is true.
    void bindEnabled(ValueBinding<bool> binding);
    void unbind();

    // The size that shows the content in the current control size and font.
    virtual Size fittingSize() const { return frame().size; }
    // Gives the frame the fitting size, keeping its origin.
    void sizeToFit() { setFrameSize(fittingSize()); }

protected:
    // The user changed the value: the bound model takes it, the control shows what the model then holds, and
    // the action goes out. Answers false when the control went away meanwhile.
    bool valueChangedByUser();
    // The first half of the above, for controls that send something other than their own action.
    bool pushValueToBinding();
    virtual void controlSizeDidChange() { }
    // What the control shows over it may have changed (View::resetCursorRects).
    void cursorRectsDidChange();
    // Ends the editing of a text field in the window, so that what was typed is taken before this control acts
    // (the duration typed just before the create button is clicked).
    void endEditingInWindow();

private:
    Action _action;
    bool _enabled = true;
    ControlSize _controlSize = ControlSize::Regular;
    std::optional<Font> _font;
    int _tag = 0;
    std::optional<ValueBinding<double>> _valueBinding;
    std::optional<ValueBinding<bool>> _enabledBinding;
};

} // namespace platform
