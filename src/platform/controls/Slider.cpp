/*
 * Maps a value between two limits to the centre of a round knob, and maps the pointer back to a
 * value during a drag. The knob's diameter, its centre at the minimum and the distance that centre
 * travels are shared by both directions, so drawing and dragging agree. mouseDown() runs the whole
 * drag in a modal loop and passes each position to moveKnobTo(). Setting the value or the limits
 * from code redraws without sending the action.
 */
#include "platform/controls/Slider.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/event/ModalLoop.h"
#include "platform/view/Window.h"

namespace platform {

namespace {
// The knob keeps one point from the frame's edges, so that its outline is drawn whole.
constexpr float knobMargin = 1;
constexpr float trackThickness = 4;
} // namespace

Slider::Slider(Rect frame)
    : Control(frame)
{
}

void Slider::setMinValue(double value)
{
    _minValue = value;
    clampValue();
    // Redraws even if the value stayed the same, because the knob's place depends on the limits as
    // well.
    setNeedsDisplay();
}

void Slider::setMaxValue(double value)
{
    _maxValue = value;
    clampValue();
    setNeedsDisplay();
}

void Slider::setDoubleValue(double value)
{
    double clamped = std::clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    if (clamped == _value)
        return;
    _value = clamped;
    setNeedsDisplay();
}

void Slider::clampValue()
{
    _value = std::clamp(_value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
}

float Slider::thicknessForControlSize(ControlSize size)
{
    switch (size) {
    case ControlSize::Regular:
        return 21;
    case ControlSize::Small:
        return 16;
    case ControlSize::Mini:
        return 12;
    }
    return 21;
}

Size Slider::fittingSize() const
{
    float thickness = thicknessForControlSize(controlSize());
    return isVertical() ? Size {thickness, frame().height()} : Size {frame().width(), thickness};
}

float Slider::knobDiameter() const
{
    float fitted = thicknessForControlSize(controlSize()) - 2 * knobMargin;
    // The knob shrinks to fit a frame thinner or shorter than the control size asks for: 19 in a
    // regular slider 21 thick, 10 in one 12 thick, and never below 0.
    return std::max(0.0f, std::min({fitted, crossExtent() - 2 * knobMargin, length() - 2 * knobMargin}));
}

float Slider::firstKnobCentre() const
{
    return knobMargin + knobDiameter() / 2;
}

float Slider::knobTravel() const
{
    // A regular slider 200 long has its first centre at 10.5 and a travel of 200 - 2 - 19 = 179,
    // so the last centre is 189.5.
    return std::max(0.0f, length() - 2 * knobMargin - knobDiameter());
}

float Slider::knobCentre() const
{
    double range = _maxValue - _minValue;
    // Equal limits put the knob at the start instead of dividing by zero.
    double fraction = range == 0 ? 0 : (_value - _minValue) / range;
    return firstKnobCentre() + float(fraction) * knobTravel();
}

double Slider::valueForKnobCentre(float centre) const
{
    float travel = knobTravel();
    // The inverse of knobCentre(): with the travel above, a centre at 100 gives 89.5 / 179 = 0.5.
    // Positions past either end give that end's limit, and a slider with no travel gives the
    // minimum.
    double fraction = travel > 0 ? std::clamp(double(centre - firstKnobCentre()) / double(travel), 0.0, 1.0) : 0.0;
    return _minValue + fraction * (_maxValue - _minValue);
}

Rect Slider::knobRect() const
{
    float d = knobDiameter();
    float start = knobCentre() - d / 2;
    float across = (crossExtent() - d) / 2;
    return isVertical() ? Rect(across, start, d, d) : Rect(start, across, d, d);
}

Rect Slider::trackRect() const
{
    // The track spans the knob's centres, so the knob overhangs it by half a diameter at each end.
    float start = firstKnobCentre();
    float across = (crossExtent() - trackThickness) / 2;
    float travel = knobTravel();
    return isVertical() ? Rect(across, start, trackThickness, travel) : Rect(start, across, travel, trackThickness);
}

void Slider::moveKnobTo(float centre)
{
    double value = valueForKnobCentre(centre);
    // A pointer that moves without changing the value sends no action.
    if (value == _value)
        return;
    setDoubleValue(value);
    if (_continuous)
        valueChangedByUser();
}

void Slider::mouseDown(Event const& event)
{
    auto* tracking = window();
    if (!isEnabled() || !tracking)
        return;
    // Keeps the slider alive if an action sent during the drag releases it elsewhere.
    auto keepAlive = shared_from_this();
    auto local = [this](Event const& e) { return convertPointFromView(e.locationInWindow(), nullptr); };
    Point start = local(event);
    // Pressing the knob keeps the grip; pressing the track puts the knob's centre under the pointer.
    float grip = knobRect().containsPoint(start) ? along(start) - knobCentre() : 0;
    // Taken before the first move, so that a jump caused by pressing the track counts as a change.
    double startValue = _value;
    _tracking = true;
    setNeedsDisplay();
    // Applies a press on the track before any drag event arrives. If the centre is at 100 and the
    // knob is pressed at 104, the grip is 4, and a drag to 130 puts the centre at 126.
    moveKnobTo(along(start) - grip);
    ModalLoop loop(*tracking);
    for (;;) {
        Event next = loop.nextEventMatchingMask(leftMouseUpMask | leftMouseDraggedMask);
        moveKnobTo(along(local(next)) - grip);
        if (next.type() == EventType::LeftMouseUp)
            break;
    }
    _tracking = false;
    setNeedsDisplay();
    // A slider that is not continuous reports once, after tracking has ended, and not at all if
    // the knob came back to its starting value.
    if (!_continuous && _value != startValue)
        valueChangedByUser();
}

// The track, filled in the accent colour from the minimum up to the knob, and a round knob.
void Slider::drawRect(GraphicsContext& context, Rect)
{
    Rect track = trackRect();
    float radius = trackThickness / 2;
    context.fill(BezierPath::bezierPathWithRoundedRect(track, radius, radius), ControlLook::troughColor());
    // The fill ends at the knob's centre; the knob is drawn last and covers that end.
    float filled = knobCentre() - firstKnobCentre();
    Rect fill = isVertical() ? Rect(track.minX(), track.minY(), track.width(), filled)
                             : Rect(track.minX(), track.minY(), filled, track.height());
    Color fillColor = isEnabled() ? ControlLook::accentColor() : ControlLook::borderColor(false);
    if (filled > 0)
        context.fill(BezierPath::bezierPathWithRoundedRect(fill, radius, radius), fillColor);
    auto face = !isEnabled() ? ControlLook::Face::Disabled
        : _tracking          ? ControlLook::Face::Pressed
                             : ControlLook::Face::Normal;
    Rect knob = knobRect();
    ControlLook::drawBezel(context, knob, knob.width() / 2, face);
}

} // namespace platform
