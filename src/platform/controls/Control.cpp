/*
 * Connects a control's value to a bound model and to its action. A change by the user goes to the
 * model first, is read back into the control, and only then is the action sent. Both steps can run
 * code that destroys the control, so the methods watch for that through weak pointers.
 */
#include "platform/controls/Control.h"

#include "platform/controls/ControlLook.h"
#include "platform/controls/TextField.h"
#include "platform/view/Window.h"

namespace platform {

Control::Control(Rect frame)
    : View(frame)
{
}

bool Control::sendAction()
{
    if (!_action)
        return false;
    // The action may replace itself (or drop the control); run a copy and keep the control alive meanwhile.
    auto keepAlive = weak_from_this().lock();
    // Assigning a new action destroys the stored function, which must not happen to the one that
    // is running.
    auto action = _action;
    action(*this);
    return true;
}

void Control::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    setNeedsDisplay();
    cursorRectsDidChange();
}

void Control::cursorRectsDidChange()
{
    if (auto* w = window())
        w->invalidateCursorRectsForView(this);
}

void Control::setControlSize(ControlSize size)
{
    if (size == _controlSize)
        return;
    _controlSize = size;
    // Called once the new size is stored, so an override can already read it from controlSize().
    controlSizeDidChange();
    setNeedsDisplay();
}

Font Control::font() const
{
    return _font ? *_font : ControlLook::fontForControlSize(_controlSize);
}

void Control::setFont(Font font)
{
    _font = std::move(font);
    setNeedsDisplay();
}

void Control::bindValue(ValueBinding<double> binding)
{
    _valueBinding.emplace(std::move(binding));
    // Registered on the binding in its final place, after the move into the member.
    _valueBinding->onChange([this](double value) { setDoubleValue(value); });
    setDoubleValue(_valueBinding->value());
}

void Control::bindEnabled(ValueBinding<bool> binding)
{
    _enabledBinding.emplace(std::move(binding));
    _enabledBinding->onChange([this](bool enabled) { setEnabled(enabled); });
    setEnabled(_enabledBinding->value());
}

void Control::unbind()
{
    _valueBinding.reset();
    _enabledBinding.reset();
}

void Control::endEditingInWindow()
{
    auto* w = window();
    // A field that calls this for itself keeps its focus.
    if (w && dynamic_cast<TextField*>(w->firstResponder()) && w->firstResponder() != this)
        w->makeFirstResponder(w);
}

bool Control::pushValueToBinding()
{
    // Without a writable binding the control keeps the value the user gave it, and the caller goes
    // on to the action.
    if (!_valueBinding || _valueBinding->isReadOnly())
        return true;
    // Needs a control owned by a shared_ptr; for another one this is expired from the start and
    // reads as gone.
    auto alive = weak_from_this();
    _valueBinding->setValue(doubleValue());
    if (alive.expired())
        return false;
    // A model that refused or adjusted the value is shown as it is.
    if (_valueBinding)
        setDoubleValue(_valueBinding->value());
    return true;
}

bool Control::valueChangedByUser()
{
    auto alive = weak_from_this();
    if (!pushValueToBinding())
        return false;
    sendAction();
    return !alive.expired();
}

} // namespace platform
