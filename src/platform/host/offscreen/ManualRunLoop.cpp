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

ManualRunLoop::~ManualRunLoop()
{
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
