#pragma once

#include "platform/geometry/Geometry.h"

namespace platform {

// Counts the presses of a multiple click: presses of the same button, each soon after the one before and close
// to the first. Main thread only.
class ClickCounter {
public:
    // interval in seconds, distance in points along either axis.
    ClickCounter(double interval, float distance)
        : _interval(interval)
        , _distance(distance)
    {
    }

    // The click count of a press: 1, or one more than the press before.
    int press(int button, Point location, double time);
    // The count that the release of the last press carries.
    int clickCount() const { return _count; }
    // A gesture in between (the pointer left, a key was typed) starts counting again.
    void reset() { _count = 0; }

private:
    double _interval;
    float _distance;
    int _count = 0;
    int _button = 0;
    Point _firstLocation;
    double _lastTime = 0;
};

} // namespace platform
