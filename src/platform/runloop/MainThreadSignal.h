#pragma once

#include <atomic>
#include <functional>

namespace platform {

// Wakes the main run loop from any thread. Created and destroyed on the main thread; raise() never blocks or
// allocates, so the audio thread may call it. Several raises before the loop drains run the handler once.
class MainThreadSignal {
public:
    explicit MainThreadSignal(std::function<void()> handler);
    ~MainThreadSignal();
    MainThreadSignal(MainThreadSignal const&) = delete;
    MainThreadSignal& operator=(MainThreadSignal const&) = delete;

    void raise() noexcept;

private:
    friend class RunLoop;
    // Main thread: runs the handler if the signal was raised since the last call.
    void deliverIfRaised();

    std::function<void()> _handler;
    std::atomic<bool> _raised = false;
};

} // namespace platform
