#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/event/Event.h"

class QEventLoop;

namespace platform {

class Window;

// Hands the desktop's input to the windows' queues, and runs the nested Qt event loops in which modal code waits
// for it (ModalLoop). While a modal loop waits, every window only queues what comes in, and so does the loop's own
// window for as long as the loop runs: the loop takes what it asked for, and the rest is dispatched once the
// outermost loop is done. Main thread only.
class EventDelivery final : public QObject {
public:
    EventDelivery();

    // Queues the event and either wakes the modal loop waiting for it or dispatches it now.
    void deliver(Window& window, Event event);
    // An event was queued for the window (by deliver, or by the program): the loops waiting for it return.
    void wake(Window& window, Event const& event);
    // Runs a nested event loop until an event matching mask has been delivered to the window.
    void waitForEvents(Window& window, EventMask mask);
    bool isWaiting() const { return !_waits.empty(); }
    // Runs work from the event loop once no modal loop waits: never inside the caller, which may be a handler of
    // the very window that work releases.
    void whenIdle(std::function<void()> work);
    // The window is going away: nothing of its queue is dispatched any more.
    void forget(Window& window);

private:
    struct Wait {
        Window* window;
        EventMask mask;
        QEventLoop* loop;
    };
    void runIdleWork();

    std::vector<Wait> _waits;
    std::vector<Window*> _undispatched;
    std::vector<std::function<void()>> _idleWork;
    QTimer _idleTimer;
};

} // namespace platform
