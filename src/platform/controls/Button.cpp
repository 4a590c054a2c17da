#include "platform/controls/Button.h"

#include "platform/view/Window.h"

namespace platform {

Button::Button(Rect frame)
    : Control(frame)
{
}

void Button::setBezelStyle(BezelStyle style)
{
    if (style == _bezelStyle)
        return;
    _bezelStyle = style;
    setNeedsDisplay();
}

void Button::setTitle(std::string title)
{
    if (title == _title)
        return;
    _title = std::move(title);
    setNeedsDisplay();
}

void Button::setAlternateTitle(std::string title)
{
    if (title == _alternateTitle)
        return;
    _alternateTitle = std::move(title);
    setNeedsDisplay();
}

void Button::setState(State state)
{
    if (state == _state)
        return;
    _state = state;
    setNeedsDisplay();
}

void Button::setHighlighted(bool highlighted)
{
    if (highlighted == _highlighted)
        return;
    _highlighted = highlighted;
    setNeedsDisplay();
}

float Button::helpButtonDiameter(ControlSize size)
{
    switch (size) {
    case ControlSize::Regular:
        return 22;
    case ControlSize::Small:
        return 18;
    case ControlSize::Mini:
        return 15;
    }
    return 22;
}

Size Button::fittingSize() const
{
    if (_bezelStyle == BezelStyle::HelpButton) {
        float diameter = helpButtonDiameter(controlSize());
        return Size {diameter, diameter};
    }
    return frame().size;
}

void Button::performClick()
{
    if (!isEnabled())
        return;
    if (togglesState())
        setState(isOn() ? State::Off : State::On);
    valueChangedByUser();
}

// Follows the mouse until the release: highlighted while inside, clicked when released inside.
void Button::mouseDown(Event const& event)
{
    auto* tracking = window();
    if (!isEnabled() || !tracking)
        return;
    auto keepAlive = shared_from_this();
    auto inside
        = [this](Event const& e) { return mouseInRect(convertPointFromView(e.locationInWindow(), nullptr), bounds()); };
    setHighlighted(inside(event));
    for (;;) {
        Event next = tracking->nextEventMatchingMask(leftMouseUpMask | leftMouseDraggedMask);
        setHighlighted(inside(next));
        if (next.type() == EventType::LeftMouseUp)
            break;
    }
    bool clicked = _highlighted;
    setHighlighted(false);
    if (clicked)
        performClick();
}

} // namespace platform
