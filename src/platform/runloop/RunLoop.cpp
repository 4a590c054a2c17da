/*
 * A pass fires the due timers first and then delivers raised signals, wrapping each callback in
 * performCycle, whose outermost exit calls the cycle-end observers. The timer and signal lists
 * belong to the main thread, while the host pointer is atomic because wakeUp() reads it from other
 * threads. The host is told when a timer is added or all are invalidated, and nextFireTime gives
 * the time of the next pass that timers need.
 */
#include "platform/runloop/RunLoop.h"

#include <algorithm>
#include <utility>

#include "platform/runloop/MainThreadSignal.h"

namespace platform {

RunLoop& RunLoop::main()
{
    static RunLoop loop;
    return loop;
}

RunLoop::RunLoop()
    : _clock(std::make_shared<SystemClock>())
{
}

void RunLoop::setClock(std::shared_ptr<Clock> clock)
{
    _clock = std::move(clock);
}

void RunLoop::setHost(RunLoopHost* host)
{
    _host.store(host, std::memory_order_release);
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, std::function<void()> action)
{
    auto timer = std::make_shared<Timer>(interval, repeats, now() + interval, std::move(action));
    _timers.push_back(timer);
    if (auto* host = _host.load(std::memory_order_acquire))
        host->timersChanged();
    return timer;
}

std::optional<double> RunLoop::nextFireTime() const
{
    std::optional<double> earliest;
    for (auto const& timer : _timers) {
        // Invalidated timers can stay in the list until the next fireDueTimers, so they are
        // skipped here.
        if (timer->isValid() && (!earliest || timer->fireTime() < *earliest))
            earliest = timer->fireTime();
    }
    return earliest;
}

void RunLoop::invalidateTimers()
{
    // Dropping the timers is not enough: a fireDueTimers pass in progress holds its own copy of
    // the list and relies on isValid().
    for (auto const& timer : std::exchange(_timers, {}))
        timer->invalidate();
    if (auto* host = _host.load(std::memory_order_acquire))
        host->timersChanged();
}

void RunLoop::performCycle(std::function<void()> const& work)
{
    struct Depth {
        int& depth;
        explicit Depth(int& d)
            : depth(++d)
        {
        }
        // Restores the depth even when work throws, so that later cycles can still reach zero.
        ~Depth() { --depth; }
    };
    {
        Depth depth(_cycleDepth);
        work();
    }
    if (_cycleDepth == 0)
        endCycle();
}

void RunLoop::runOnce()
{
    fireDueTimers();
    deliverSignals();
}

void RunLoop::fireDueTimers()
{
    double time = now();
    // Timers scheduled by a firing timer wait for the next pass.
    auto due = _timers;
    for (auto const& timer : due) {
        // Validity is checked just before each firing, since an earlier action in this pass may
        // have invalidated the timer.
        if (timer->isValid() && timer->fireTime() <= time)
            performCycle([&] { timer->fire(time); });
    }
    std::erase_if(_timers, [](auto const& timer) { return !timer->isValid(); });
}

void RunLoop::deliverSignals()
{
    // Iterates over a copy, because handlers may create or destroy signals and so change _signals.
    auto signals = _signals;
    for (auto* signal : signals) {
        // A handler may destroy other signals.
        bool present = std::find(_signals.begin(), _signals.end(), signal) != _signals.end();
        if (present && signal->_raised.load(std::memory_order_acquire))
            performCycle([&] { signal->deliverIfRaised(); });
    }
}

void RunLoop::endCycle()
{
    _cycleEndObservers.call();
}

void RunLoop::addSignal(MainThreadSignal* signal)
{
    _signals.push_back(signal);
}

void RunLoop::removeSignal(MainThreadSignal* signal)
{
    std::erase(_signals, signal);
}

void RunLoop::wakeUp() noexcept
{
    if (auto* host = _host.load(std::memory_order_acquire))
        host->wakeUp();
}

} // namespace platform
