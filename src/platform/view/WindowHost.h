#pragma once

#include "platform/event/Event.h"
#include "platform/geometry/Geometry.h"

namespace platform {

class Window;

// What a window needs of whatever shows it: the desktop (a real top-level window) or nothing (offscreen).
class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Part of the window (window coordinates) must be drawn again.
    virtual void invalidate(Rect windowRect) = 0;
    // Blocks until the window's queue holds an event matching mask; the offscreen host throws instead of waiting.
    virtual void waitForEvents(Window& window, EventMask mask) = 0;
    // An event has been queued: a wait for it may end.
    virtual void eventPosted(Window&, Event const&) { }
    virtual void startPeriodicEvents(double delay, double period) = 0;
    virtual void stopPeriodicEvents() = 0;
    virtual void show() { }
    virtual void close() { }
    virtual void titleDidChange() { }
    // Window::contentMinSize changed.
    virtual void contentMinSizeDidChange() { }
    // A view's cursor rectangles changed (Window::invalidateCursorRectsForView).
    virtual void cursorRectsDidChange() { }
    // Device pixels per point of the screen the window is on.
    virtual float backingScaleFactor() const { return 1; }
};

} // namespace platform
