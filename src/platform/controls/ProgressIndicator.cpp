/*
 * Shows a value between two limits as a partly filled bar, or as slanted stripes pushed along by a
 * run-loop timer. The setters hold the value inside the limits and request a redraw, and drawing
 * turns it into a fraction of the width. Animation and the indeterminate state are separate
 * switches: the timer advances the phase in either state, but stripes move on screen only when
 * both are on.
 */
#include "platform/controls/ProgressIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/ControlLook.h"
#include "platform/graphics/GraphicsStateSaver.h"
#include "platform/runloop/RunLoop.h"

namespace platform {

namespace {
constexpr double animationInterval = 1.0 / 30.0;
constexpr float stripePeriod = 16;
constexpr float phaseStep = 1;
} // namespace

ProgressIndicator::ProgressIndicator(Rect frame)
    : View(frame)
{
}

ProgressIndicator::~ProgressIndicator()
{
    stopAnimation();
}

void ProgressIndicator::setMinValue(double value)
{
    _minValue = value;
    clampValue();
    setNeedsDisplay();
}

void ProgressIndicator::setMaxValue(double value)
{
    _maxValue = value;
    clampValue();
    setNeedsDisplay();
}

void ProgressIndicator::setDoubleValue(double value)
{
    // The limits are sorted first because std::clamp needs them in order, and the minimum may be
    // set above the maximum.
    double clamped = std::clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    if (clamped == _value)
        return;
    _value = clamped;
    setNeedsDisplay();
}

void ProgressIndicator::clampValue()
{
    _value = std::clamp(_value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
}

double ProgressIndicator::fraction() const
{
    double range = _maxValue - _minValue;
    return range == 0 ? 0 : (_value - _minValue) / range;
}

void ProgressIndicator::setIndeterminate(bool indeterminate)
{
    if (indeterminate == _indeterminate)
        return;
    _indeterminate = indeterminate;
    setNeedsDisplay();
}

void ProgressIndicator::startAnimation()
{
    if (_timer)
        return;
    // The callback holds a weak reference, so the timer does not keep the view alive and a late
    // firing does nothing. The indicator must already be owned by a shared_ptr, or the reference
    // is empty and the stripes stand still.
    std::weak_ptr<View> weak = weak_from_this();
    _timer = RunLoop::main().scheduleTimer(animationInterval, true, [weak] {
        if (auto view = weak.lock())
            static_cast<ProgressIndicator&>(*view).step();
    });
}

void ProgressIndicator::stopAnimation()
{
    if (!_timer)
        return;
    _timer->invalidate();
    _timer.reset();
}

void ProgressIndicator::step()
{
    // Wrapping at one period is invisible because the pattern repeats there: 15 steps to 0, not
    // 16.
    _phase = std::fmod(_phase + phaseStep, stripePeriod);
    if (_indeterminate)
        setNeedsDisplay();
}

// A rounded trough, filled from the left in the accent colour, or striped while indeterminate.
void ProgressIndicator::drawRect(GraphicsContext& context, Rect)
{
    Rect bar = bounds();
    float radius = std::min(4.0f, bar.height() / 2);
    auto trough = BezierPath::bezierPathWithRoundedRect(bar.insetBy(0.5f, 0.5f), radius, radius);
    context.fill(trough, ControlLook::troughColor());
    {
        // The fill is a plain rectangle; the clip gives it the trough's rounded ends.
        GraphicsStateSaver saved(context);
        context.addClip(trough);
        if (_indeterminate)
            drawStripes(context, bar);
        else
            context.fillRect(Rect(bar.minX(), bar.minY(), float(fraction()) * bar.width(), bar.height()),
                ControlLook::accentColor());
    }
    context.stroke(trough, ControlLook::borderColor(true));
}

void ProgressIndicator::drawStripes(GraphicsContext& context, Rect bar) const
{
    context.fillRect(bar, ControlLook::selectedTextBackgroundColor());
    float h = bar.height();
    // Each stripe leans right by the bar's height, so the first starts a period and a height early
    // to leave no gap at the left. With height 20 and phase 5 it starts at -31, and its far edge
    // at -11.
    for (float x = bar.minX() - stripePeriod - h + _phase; x < bar.maxX(); x += stripePeriod) {
        BezierPath stripe;
        stripe.moveToPoint(Point {x, bar.minY()});
        stripe.lineToPoint(Point {x + stripePeriod / 2, bar.minY()});
        stripe.lineToPoint(Point {x + stripePeriod / 2 + h, bar.maxY()});
        stripe.lineToPoint(Point {x + h, bar.maxY()});
        stripe.closePath();
        context.fill(stripe, ControlLook::accentColor());
    }
}

} // namespace platform
