#include "platform/controls/ProgressIndicator.h"

#include <algorithm>
#include <cmath>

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
    _phase = std::fmod(_phase + phaseStep, stripePeriod);
    if (_indeterminate)
        setNeedsDisplay();
}

} // namespace platform
