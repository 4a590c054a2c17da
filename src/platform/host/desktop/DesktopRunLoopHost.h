#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>

#include "platform/runloop/RunLoop.h"

namespace platform {

// Runs the main run loop inside Qt's event loop, nested loops included: one timer armed to the earliest fire time,
// and an eventfd that other threads write to wake the loop. Main thread only, except wakeUp().
class DesktopRunLoopHost final : public QObject, public RunLoopHost {
public:
    DesktopRunLoopHost();
    ~DesktopRunLoopHost() override;
    DesktopRunLoopHost(DesktopRunLoopHost const&) = delete;
    DesktopRunLoopHost& operator=(DesktopRunLoopHost const&) = delete;

    // Any thread: an atomic exchange and, for the first wake since the loop last ran, one non-blocking write of
    // eight bytes to the eventfd. No lock, no allocation.
    void wakeUp() noexcept override;
    void timersChanged() override;

private:
    void wokenUp();
    void runCycle();
    void armTimer();

    int _eventFd = -1;
    std::atomic<bool> _wakeUpPending = false;
    QSocketNotifier* _notifier = nullptr;
    QTimer _timer;
};

} // namespace platform
