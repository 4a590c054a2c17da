#include "platform/host/desktop/EventDelivery.h"

#include <QEventLoop>
#include <algorithm>

#include "platform/view/Window.h"

namespace platform {

EventDelivery::EventDelivery()
{
    _idleTimer.setSingleShot(true);
    _idleTimer.setInterval(0);
    connect(&_idleTimer, &QTimer::timeout, this, &EventDelivery::runIdleWork);
}

void EventDelivery::deliver(Window& window, Event event)
{
    window.postEvent(std::move(event));
    if (!isWaiting() && !window.isTakingEvents()) {
        window.dispatchQueuedEvents();
        return;
    }
    // What the modal loop does not take is dispatched after it.
    if (std::find(_undispatched.begin(), _undispatched.end(), &window) == _undispatched.end())
        _undispatched.push_back(&window);
}

void EventDelivery::wake(Window& window, Event const& event)
{
    for (auto const& wait : _waits) {
        // An outer loop that is not running yet returns as soon as the inner ones have.
        if (wait.window == &window && event.matches(wait.mask))
            wait.loop->quit();
    }
}

void EventDelivery::waitForEvents(Window& window, EventMask mask)
{
    QEventLoop loop;
    _waits.push_back({&window, mask, &loop});
    loop.exec();
    std::erase_if(_waits, [&](Wait const& wait) { return wait.loop == &loop; });
    if (!isWaiting() && (!_undispatched.empty() || !_idleWork.empty()))
        _idleTimer.start();
}

void EventDelivery::whenIdle(std::function<void()> work)
{
    _idleWork.push_back(std::move(work));
    if (!isWaiting())
        _idleTimer.start();
}

void EventDelivery::forget(Window& window)
{
    std::erase(_undispatched, &window);
}

void EventDelivery::runIdleWork()
{
    // A modal loop began since the timer was started: its end starts the timer again.
    if (isWaiting())
        return;
    // One at a time from the lists themselves: dispatching may forget windows or add work.
    while (!_undispatched.empty()) {
        auto* window = _undispatched.front();
        _undispatched.erase(_undispatched.begin());
        window->dispatchQueuedEvents();
    }
    while (!_idleWork.empty()) {
        auto work = std::move(_idleWork.front());
        _idleWork.erase(_idleWork.begin());
        work();
    }
}

} // namespace platform
