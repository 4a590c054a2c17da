#pragma once

#include "platform/event/Event.h"

namespace platform {

class Window;

// A modal loop over one window's events: a mouse-tracking loop, a menu, a drag. From its start to its end the
// window's queue belongs to the loop: nothing dispatches it, not even while the loop handles an event it took, so
// every event of the gesture comes to the loop; what the loop leaves is dispatched after it. Loops nest. The window
// outlives the loop (hosts release a window only once no handler of it runs). Main thread only.
class ModalLoop {
public:
    explicit ModalLoop(Window& window);
    ~ModalLoop();
    ModalLoop(ModalLoop const&) = delete;
    ModalLoop& operator=(ModalLoop const&) = delete;

    Window& window() const { return _window; }
    // Takes the next event matching mask out of the window's queue, waiting for one.
    Event nextEventMatchingMask(EventMask mask);

private:
    Window& _window;
};

} // namespace platform
