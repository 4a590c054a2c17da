#pragma once

#include <memory>

#include "platform/runloop/Clock.h"

namespace platform {

// Puts the main run loop on a manual clock for its lifetime, so that tests step timers and animations exactly.
class ManualRunLoop {
public:
    ManualRunLoop();
    ~ManualRunLoop();
    ManualRunLoop(ManualRunLoop const&) = delete;
    ManualRunLoop& operator=(ManualRunLoop const&) = delete;

    ManualClock& clock() { return *_clock; }
    double now() const { return _clock->now(); }
    // Moves the clock on and runs what became due.
    void advance(double seconds);
    // Steps the clock frame by frame, running the loop after each step.
    void advanceFrames(int frames, double frameDuration = 1.0 / 60.0);
    // Runs the loop without moving the clock (due timers, raised signals, the end of the cycle).
    void runOnce();

    static constexpr double kStartTime = 0.0;

private:
    std::shared_ptr<ManualClock> _clock;
};

} // namespace platform
