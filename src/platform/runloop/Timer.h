#pragma once

#include <functional>
#include <memory>

namespace platform {

class RunLoop;

// A timer on the main run loop; made by RunLoop::scheduleTimer. Main thread only.
class Timer {
public:
    Timer(double interval, bool repeats, double firstFireTime, std::function<void()> action);

    // Stops the timer for good; safe to call from its own action.
    void invalidate() { _valid = false; }
    bool isValid() const { return _valid; }
    double interval() const { return _interval; }
    double fireTime() const { return _fireTime; }

private:
    friend class RunLoop;
    // Runs the action and schedules the next fire time, skipping fire times that were missed.
    void fire(double now);

    double _interval;
    bool _repeats;
    double _fireTime;
    bool _valid = true;
    std::function<void()> _action;
};

} // namespace platform
