#pragma once

#include <memory>

#include "platform/controls/Control.h"

namespace platform {

// The bar at the edge of a scroll view: a knob in a slot, as long as the visible part is of the whole.
// Vertical when taller than wide. The value runs from 0 (top or left) to 1 (bottom or right); dragging the knob
// or pressing the slot beside it (a page at a time) changes it and sends the action. Main thread only.
class Scroller : public Control {
public:
    enum class Part { None, Knob, DecrementPage, IncrementPage };

    explicit Scroller(Rect frame = {});
    static std::shared_ptr<Scroller> make(Rect frame = {}) { return std::make_shared<Scroller>(frame); }

    // The thickness of a scroller of that control size.
    static float scrollerWidthForControlSize(ControlSize size);

    bool isVertical() const { return frame().height() > frame().width(); }
    // Kept between 0 and 1.
    double doubleValue() const override { return _value; }
    void setDoubleValue(double value) override;
    // The visible part of the whole, between 0 and 1; at 1 there is nothing to scroll and no knob.
    float knobProportion() const { return _knobProportion; }
    void setKnobProportion(float proportion);
    bool isUsable() const { return isEnabled() && _knobProportion < 1; }

    // In the scroller's own coordinates.
    Rect knobSlotRect() const;
    Rect knobRect() const;
    Part testPart(Point point) const;
    bool isTracking() const { return _tracking; }

    void mouseDown(Event const& event) override;
    // A scroll view makes room for a scroller of the new size.
    void controlSizeDidChange() override;
    void drawRect(GraphicsContext& context, Rect dirtyRect) override;

private:
    float slotLength() const;
    float knobLength() const;
    float along(Point p) const { return isVertical() ? p.y : p.x; }
    // How far along the slot the knob starts, from the top or the left.
    float knobOffset() const;
    void trackKnob(Event const& mouseDown);
    void scrollByPage(Part part);

    double _value = 0;
    float _knobProportion = 1;
    bool _tracking = false;
};

} // namespace platform
