/*
 * Settles the timer's validity or next fire time before running its action, so an invalidate()
 * from inside the action holds.
 */
#include "platform/runloop/Timer.h"

#include <cmath>

namespace platform {

Timer::Timer(double interval, bool repeats, double firstFireTime, std::function<void()> action)
    : _interval(interval)
    , _repeats(repeats)
    , _fireTime(firstFireTime)
    , _action(std::move(action))
{
}

void Timer::fire(double now)
{
    // Repeats stay on the original grid: with interval 2, due at 10 and fired at 15, floor(2.5) +
    // 1 = 3 steps lead to 16.
    if (!_repeats)
        _valid = false;
    else if (_interval > 0)
        _fireTime += _interval * std::max(1.0, std::floor((now - _fireTime) / _interval) + 1);
    else
        _fireTime = now;
    auto action = _action; // the action may invalidate and drop the timer
    action();
}

} // namespace platform
