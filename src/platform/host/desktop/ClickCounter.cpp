/*
 * Decides whether a press extends the current run of clicks or starts a new one at 1.
 */
#include "platform/host/desktop/ClickCounter.h"

#include <cmath>

namespace platform {

int ClickCounter::press(int button, Point location, double time)
{
    // Time is measured from the previous press but distance from the first, so a run cannot creep
    // across the view.
    bool continues = _count > 0 && button == _button && time - _lastTime <= _interval
        && std::abs(location.x - _firstLocation.x) <= _distance && std::abs(location.y - _firstLocation.y) <= _distance;
    if (continues) {
        ++_count;
    } else {
        _count = 1;
        _button = button;
        _firstLocation = location;
    }
    _lastTime = time;
    return _count;
}

} // namespace platform
