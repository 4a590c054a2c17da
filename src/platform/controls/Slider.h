#pragma once

#include <memory>

#include "platform/controls/Control.h"

namespace platform {

// A knob on a track between a minimum and a maximum value. Vertical when taller than wide, the minimum at the
// bottom; otherwise the minimum at the left. Dragging the knob, or pressing the track (which jumps the knob
// there first), changes the value; a continuous slider reports every step. Main thread only.
class Slider : public Control {
public:
    explicit Slider(Rect frame = {});
    static std::shared_ptr<Slider> make(Rect frame = {}) { return std::make_shared<Slider>(frame); }

    double minValue() const { return _minValue; }
    void setMinValue(double value);
    double maxValue() const { return _maxValue; }
    void setMaxValue(double value);
    // Kept between the minimum and the maximum.
    double doubleValue() const override { return _value; }
    void setDoubleValue(double value) override;

    bool isVertical() const { return frame().height() > frame().width(); }
    // Continuous sliders report each step of a drag; others only the end of it. On by default.
    bool isContinuous() const { return _continuous; }
    void setContinuous(bool continuous) { _continuous = continuous; }
    bool isTracking() const { return _tracking; }

    // The frame's thickness across the track for a control size.
    static float thicknessForControlSize(ControlSize size);
    // The length stays; the thickness becomes the control size's.
    Size fittingSize() const override;

    // In the slider's own coordinates.
    Rect knobRect() const;
    Rect trackRect() const;

    void mouseDown(Event const& event) override;
    void drawRect(GraphicsContext& context, Rect dirtyRect) override;

private:
    float length() const { return isVertical() ? frame().height() : frame().width(); }
    float crossExtent() const { return isVertical() ? frame().width() : frame().height(); }
    float along(Point p) const { return isVertical() ? p.y : p.x; }
    float knobDiameter() const;
    float firstKnobCentre() const;
    float knobTravel() const;
    float knobCentre() const;
    double valueForKnobCentre(float centre) const;
    void clampValue();
    void moveKnobTo(float centre);

    double _minValue = 0;
    double _maxValue = 1;
    double _value = 0;
    bool _continuous = true;
    bool _tracking = false;
};

} // namespace platform
