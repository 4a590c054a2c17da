#include "platform/host/desktop/DesktopRunLoopHost.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

DesktopRunLoopHost::DesktopRunLoopHost()
    : _eventFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (_eventFd < 0)
        throw std::runtime_error(
            std::string("couldn't create the run loop's wake-up descriptor: ") + std::strerror(errno));
    _notifier = new QSocketNotifier(_eventFd, QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &DesktopRunLoopHost::wokenUp);
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &DesktopRunLoopHost::runCycle);
    RunLoop::main().setHost(this);
    armTimer();
}

DesktopRunLoopHost::~DesktopRunLoopHost()
{
    RunLoop::main().setHost(nullptr);
    delete _notifier;
    ::close(_eventFd);
}

void DesktopRunLoopHost::wakeUp() noexcept
{
    // Several wakes before the loop runs cost one write.
    if (_wakeUpPending.exchange(true, std::memory_order_acq_rel))
        return;
    uint64_t one = 1;
    // Can only fail when the counter is full, and then the loop is due to run anyway.
    [[maybe_unused]] auto written = ::write(_eventFd, &one, sizeof one);
}

void DesktopRunLoopHost::wokenUp()
{
    uint64_t count;
    [[maybe_unused]] auto read = ::read(_eventFd, &count, sizeof count);
    // Cleared before the loop runs: a wake from now on writes again, and one that came before is seen by the
    // signals' flags, which this exchange makes visible.
    _wakeUpPending.exchange(false, std::memory_order_acq_rel);
    runCycle();
}

void DesktopRunLoopHost::timersChanged()
{
    armTimer();
}

void DesktopRunLoopHost::runCycle()
{
    RunLoop::main().performCycle([] { RunLoop::main().runOnce(); });
    armTimer();
}

void DesktopRunLoopHost::armTimer()
{
    auto next = RunLoop::main().nextFireTime();
    if (!next) {
        _timer.stop();
        return;
    }
    // Rounded up, so that the timer is due when Qt's fires.
    double delay = std::max(0.0, *next - RunLoop::main().now());
    _timer.start(static_cast<int>(std::ceil(delay * 1000)));
}

} // namespace platform
