#pragma once

namespace platform {

// Where the run loop and the animations read the time, in seconds since an arbitrary start.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

// The monotonic clock of the system.
class SystemClock final : public Clock {
public:
    double now() const override;
};

// A clock that moves only when told to: tests step animations and timers exactly.
class ManualClock final : public Clock {
public:
    double now() const override { return _now; }
    void advance(double seconds) { _now += seconds; }
    void set(double now) { _now = now; }

private:
    double _now = 0;
};

} // namespace platform
