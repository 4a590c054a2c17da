#pragma once

#include <cstdint>
#include <string>

#include "platform/event/Event.h"

namespace platform {

class View;
class Window;

// Queues input events for an offscreen window, at points given in a view's coordinates (of any window: a press
// that begins here keeps its events here wherever the pointer goes) or of the screen.
// A test scripts the whole gesture, then dispatches: modal loops take the rest of the script from the queue.
class EventScript {
public:
    explicit EventScript(Window& window)
        : _window(window)
    {
    }

    EventScript& mouseDown(View const& view, Point point, uint32_t modifierFlags = 0, int clickCount = 1);
    EventScript& mouseDragged(View const& view, Point point, uint32_t modifierFlags = 0);
    EventScript& mouseUp(View const& view, Point point, uint32_t modifierFlags = 0, int clickCount = 1);
    EventScript& mouseDraggedToScreen(Point screenPoint, uint32_t modifierFlags = 0);
    EventScript& mouseUpAtScreen(Point screenPoint, uint32_t modifierFlags = 0);
    EventScript& click(View const& view, Point point, uint32_t modifierFlags = 0, int clickCount = 1);
    // A press of the middle button.
    EventScript& otherMouseDown(View const& view, Point point, uint32_t modifierFlags = 0);
    EventScript& keyDown(std::string characters, uint16_t keyCode = 0, uint32_t modifierFlags = 0);
    EventScript& flagsChanged(uint32_t modifierFlags);
    EventScript& periodic();
    // Sends everything queued, each event in a run-loop cycle of its own.
    void dispatch();

private:
    EventScript& post(EventType type, View const& view, Point point, uint32_t modifierFlags, int clickCount);

    Window& _window;
};

} // namespace platform
