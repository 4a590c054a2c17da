/*
 * Registers with the main run loop for its lifetime and turns raises from any thread into handler
 * calls there.
 */
#include "platform/runloop/MainThreadSignal.h"

#include "platform/runloop/RunLoop.h"

namespace platform {

MainThreadSignal::MainThreadSignal(std::function<void()> handler)
    : _handler(std::move(handler))
{
    RunLoop::main().addSignal(this);
}

MainThreadSignal::~MainThreadSignal()
{
    RunLoop::main().removeSignal(this);
}

void MainThreadSignal::raise() noexcept
{
    // Set before the wake-up, so that the pass it causes finds the flag.
    _raised.store(true, std::memory_order_release);
    RunLoop::main().wakeUp();
}

void MainThreadSignal::deliverIfRaised()
{
    if (_raised.exchange(false, std::memory_order_acq_rel))
        _handler();
}

} // namespace platform
