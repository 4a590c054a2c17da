#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/notify/Subscription.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Timer.h"

namespace platform {

class MainThreadSignal;

// What the run loop needs of the host that waits for events (the desktop's event loop, or a test stepping by hand).
class RunLoopHost {
public:
    virtual ~RunLoopHost() = default;
    // Any thread, never blocks: asks the host to call RunLoop::runOnce soon.
    virtual void wakeUp() noexcept = 0;
    // Main thread: the earliest timer fire time may have changed.
    virtual void timersChanged() = 0;
};

// The main thread's run loop: timers, signals raised from other threads, and the cycles that bound undo groups.
// Main thread only, except wakeUp().
class RunLoop {
public:
    static RunLoop& main();

    double now() const { return _clock->now(); }
    Clock& clock() const { return *_clock; }
    void setClock(std::shared_ptr<Clock> clock);
    void setHost(RunLoopHost* host);

    // The timer is kept by the run loop until it is invalidated or fires for the last time.
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, std::function<void()> action);
    std::optional<double> nextFireTime() const;
    // Stops every timer: those set on a clock that is being replaced would fire at meaningless times on the next.
    void invalidateTimers();

    // Runs work as one cycle of the loop. When the outermost cycle ends, the cycle-end observers run (the undo
    // managers close the group of the event that was handled).
    void performCycle(std::function<void()> const& work);
    bool isInCycle() const { return _cycleDepth > 0; }

    // Fires the timers that are due (each in a cycle of its own) and delivers the raised signals.
    void runOnce();

    [[nodiscard]] Subscription observeCycleEnd(std::function<void()> observer)
    {
        return _cycleEndObservers.add(std::move(observer));
    }

    void wakeUp() noexcept;

private:
    friend class MainThreadSignal;
    RunLoop();
    void addSignal(MainThreadSignal* signal);
    void removeSignal(MainThreadSignal* signal);
    void fireDueTimers();
    void deliverSignals();
    void endCycle();

    std::shared_ptr<Clock> _clock;
    std::atomic<RunLoopHost*> _host = nullptr;
    std::vector<std::shared_ptr<Timer>> _timers;
    std::vector<MainThreadSignal*> _signals;
    CallbackList<> _cycleEndObservers;
    int _cycleDepth = 0;
};

} // namespace platform
