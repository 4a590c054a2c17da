/*
 * Draws a knob in a slot and turns presses and drags into a value from 0 to 1. The proportion
 * gives the knob's length and the value its offset; drawing and hit testing share knobRect(), so
 * the knob is gripped where it shows. A press on the knob runs a modal loop until release, while
 * one beside it moves the value a page. The setters only store and redraw; the action is sent from
 * those two user paths, when the value really changed.
 */
#include "platform/controls/Scroller.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/controls/ScrollView.h"
#include "platform/event/ModalLoop.h"
#include "platform/view/Window.h"

namespace platform {

namespace {
constexpr float slotInset = 2;
constexpr float minimumKnobLength = 18;
} // namespace

Scroller::Scroller(Rect frame)
    : Control(frame)
{
}

float Scroller::scrollerWidthForControlSize(ControlSize size)
{
    switch (size) {
    case ControlSize::Regular:
        return 15;
    case ControlSize::Small:
        return 11;
    case ControlSize::Mini:
        return 9;
    }
    return 15;
}

void Scroller::setDoubleValue(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    if (value == _value)
        return;
    _value = value;
    setNeedsDisplay();
}

void Scroller::setKnobProportion(float proportion)
{
    proportion = std::clamp(proportion, 0.0f, 1.0f);
    if (proportion == _knobProportion)
        return;
    _knobProportion = proportion;
    setNeedsDisplay();
}

Rect Scroller::knobSlotRect() const
{
    return bounds().insetBy(slotInset, slotInset);
}

float Scroller::slotLength() const
{
    Rect slot = knobSlotRect();
    return std::max(0.0f, isVertical() ? slot.height() : slot.width());
}

float Scroller::knobLength() const
{
    float length = slotLength();
    // A slot of 96 gives a knob of 48 at proportion 0.5, but 18 rather than 9.6 at 0.1, so that it
    // stays easy to grip. In a slot shorter than 18 the knob fills the slot.
    return std::min(length, std::max(minimumKnobLength, length * _knobProportion));
}

float Scroller::knobOffset() const
{
    // The value is spread over the slot less the knob: with 96 and 18, a value of 0.5 gives 39.
    return float(_value) * (slotLength() - knobLength());
}

Rect Scroller::knobRect() const
{
    if (!isUsable())
        return Rect();
    Rect slot = knobSlotRect();
    float length = knobLength();
    // Value 0 is at the top, where y is largest, so the offset is taken down from the slot's upper
    // edge.
    if (isVertical())
        return Rect(slot.minX(), slot.maxY() - knobOffset() - length, slot.width(), length);
    return Rect(slot.minX() + knobOffset(), slot.minY(), length, slot.height());
}

Scroller::Part Scroller::testPart(Point point) const
{
    if (!isUsable() || !knobSlotRect().containsPoint(point))
        return Part::None;
    Rect knob = knobRect();
    if (knob.containsPoint(point))
        return Part::Knob;
    // The point is already known to be in the slot and off the knob, so one comparison along the
    // axis settles the side.
    bool beforeKnob = isVertical() ? point.y >= knob.maxY() : point.x < knob.minX();
    return beforeKnob ? Part::DecrementPage : Part::IncrementPage;
}

void Scroller::controlSizeDidChange()
{
    if (auto* scrollView = dynamic_cast<ScrollView*>(superview()))
        scrollView->tile();
}

void Scroller::mouseDown(Event const& event)
{
    if (!window())
        return;
    // The action can run any code, which may drop the last other reference to this scroller; this
    // one lasts until tracking ends. It needs the scroller to be owned by a shared_ptr.
    auto keepAlive = shared_from_this();
    Part part = testPart(convertPointFromView(event.locationInWindow(), nullptr));
    if (part == Part::Knob)
        trackKnob(event);
    else if (part != Part::None)
        scrollByPage(part);
}

// The knob follows the pointer with the grip it was pressed at; every move sends the action.
void Scroller::trackKnob(Event const& mouseDown)
{
    auto* tracking = window();
    auto local = [this](Event const& e) { return along(convertPointFromView(e.locationInWindow(), nullptr)); };
    float travel = slotLength() - knobLength();
    double startValue = _value;
    float start = local(mouseDown);
    // Down the screen is towards 1 for a vertical scroller, whose y grows upwards.
    float sign = isVertical() ? -1.0f : 1.0f;
    _tracking = true;
    setNeedsDisplay();
    ModalLoop loop(*tracking);
    for (;;) {
        Event next = loop.nextEventMatchingMask(leftMouseUpMask | leftMouseDraggedMask);
        // Each value is worked out from the press, not from the previous move, so a pointer that
        // overshoots the end and comes back meets the knob at the same grip. With a travel of 78,
        // a drag of 39 changes the value by 0.5.
        double value = travel > 0 ? startValue + sign * (local(next) - start) / travel : 0.0;
        double before = _value;
        setDoubleValue(value);
        // Compared after the setter has clamped, so dragging on past an end sends nothing more.
        if (_value != before)
            valueChangedByUser();
        // Tested after the move is applied, so the release position counts too.
        if (next.type() == EventType::LeftMouseUp)
            break;
    }
    _tracking = false;
    setNeedsDisplay();
}

// One visible part's length of the whole, towards the press.
void Scroller::scrollByPage(Part part)
{
    // The value measures the scrollable range, not the whole document. At proportion 0.2 a page is
    // 0.2 / 0.8 = 0.25: for 1000 points with 200 visible, a quarter of 800, which is the visible
    // 200.
    double page = _knobProportion < 1 ? _knobProportion / (1 - _knobProportion) : 1.0;
    double before = _value;
    setDoubleValue(_value + (part == Part::IncrementPage ? page : -page));
    if (_value != before)
        valueChangedByUser();
}

// The slot, a line along the side that faces the content, and a rounded knob when there is something to scroll.
void Scroller::drawRect(GraphicsContext& context, Rect)
{
    context.fillRect(bounds(), ControlLook::slotColor());
    Rect edge = isVertical() ? Rect(0, 0, 1, bounds().height()) : Rect(0, bounds().height() - 1, bounds().width(), 1);
    context.fillRect(edge, ControlLook::borderColor(false));
    Rect knob = knobRect();
    if (knob.isEmpty())
        return;
    float radius = std::min(knob.width(), knob.height()) / 2;
    context.fill(
        BezierPath::bezierPathWithRoundedRect(knob, radius, radius), ControlLook::scrollerKnobColor(_tracking));
}

} // namespace platform
