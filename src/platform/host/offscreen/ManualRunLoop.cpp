#include "platform/host/offscreen/ManualRunLoop.h"

#include "platform/runloop/RunLoop.h"

namespace platform {

ManualRunLoop::ManualRunLoop()
    : _clock(std::make_shared<ManualClock>())
{
    // A fixed start: sums of steps must round the same way on every run, whatever the machine's uptime.
    _clock->set(kStartTime);
    RunLoop::main().setClock(_clock);
}

// What a test left scheduled on the manual clock ends with it: on the next clock it would fire at once, or long
// after, in the middle of another test.
ManualRunLoop::~ManualRunLoop()
{
    RunLoop::main().invalidateTimers();
    RunLoop::main().setClock(std::make_shared<SystemClock>());
}

void ManualRunLoop::advance(double seconds)
{
    _clock->advance(seconds);
    runOnce();
}

void ManualRunLoop::advanceFrames(int frames, double frameDuration)
{
    for (int i = 0; i < frames; ++i)
        advance(frameDuration);
}

void ManualRunLoop::runOnce()
{
    RunLoop::main().performCycle([] { RunLoop::main().runOnce(); });
}

} // namespace platform
