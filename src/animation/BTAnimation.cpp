/*
 * Turns the dates of successive steps into elapsed time, clamped to the duration, and brings the
 * last step and finish() to the same end().
 */
#include "animation/BTAnimation.h"

#include "platform/view/View.h"

BTAnimation::BTAnimation(std::shared_ptr<platform::View> target, float duration)
    : _target(std::move(target))
    , _duration(duration)
{
}

bool BTAnimation::makeProgressWithCurrentDate(double date)
{
    if (!_startDate)
        _startDate = date;
    double t = date - *_startDate;
    if (t > _duration)
        t = _duration;
    animateWithTimeIndex(static_cast<float>(t));
    if (t < _duration)
        return true;
    end();
    return false;
}

void BTAnimation::finish()
{
    animateWithTimeIndex(_duration);
    end();
}

void BTAnimation::end()
{
    // Cleared before the conclusion, so code called from there sees the animation as ended.
    _running = false;
    _startDate.reset();
    concludeAnimation();
}
