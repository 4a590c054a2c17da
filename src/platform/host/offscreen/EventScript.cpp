/*
 * Builds a gesture as a queue of events on one window. Each call converts its point to that
 * window's coordinates, queues an event and returns the script, so that calls chain in the order
 * the events will arrive. Nothing is handled until dispatch drains the window's queue.
 */
#include "platform/host/offscreen/EventScript.h"

#include "platform/view/View.h"
#include "platform/view/Window.h"

namespace platform {

// A point over another window goes to this window's queue where the pointer would be, as during a press that
// began here: through the screen.
EventScript& EventScript::post(EventType type, View const& view, Point point, uint32_t modifierFlags, int clickCount)
{
    // In the coordinates of the view's own window, which may not be the one this script posts to.
    // A view without a window skips the conversion below, and its point is used as it is.
    Point location = view.convertPointToView(point, nullptr);
    if (auto* other = view.window(); other && other != &_window)
        location = _window.convertPointFromScreen(other->convertPointToScreen(location));
    _window.postEvent(Event::mouse(type, location, modifierFlags, clickCount));
    return *this;
}

EventScript& EventScript::mouseDraggedToScreen(Point screenPoint, uint32_t modifierFlags)
{
    // Converted when queued, so the window's position at this call counts, not its position at
    // dispatch.
    _window.postEvent(
        Event::mouse(EventType::LeftMouseDragged, _window.convertPointFromScreen(screenPoint), modifierFlags));
    return *this;
}

EventScript& EventScript::mouseUpAtScreen(Point screenPoint, uint32_t modifierFlags)
{
    _window.postEvent(Event::mouse(EventType::LeftMouseUp, _window.convertPointFromScreen(screenPoint), modifierFlags));
    return *this;
}

EventScript& EventScript::flagsChanged(uint32_t modifierFlags)
{
    // A change of modifiers travels as a key event without characters and with key code 0.
    _window.postEvent(Event::key(EventType::FlagsChanged, {}, 0, modifierFlags));
    return *this;
}

EventScript& EventScript::mouseDown(View const& view, Point point, uint32_t modifierFlags, int clickCount)
{
    return post(EventType::LeftMouseDown, view, point, modifierFlags, clickCount);
}

EventScript& EventScript::mouseDragged(View const& view, Point point, uint32_t modifierFlags)
{
    return post(EventType::LeftMouseDragged, view, point, modifierFlags, 1);
}

EventScript& EventScript::mouseUp(View const& view, Point point, uint32_t modifierFlags, int clickCount)
{
    return post(EventType::LeftMouseUp, view, point, modifierFlags, clickCount);
}

EventScript& EventScript::click(View const& view, Point point, uint32_t modifierFlags, int clickCount)
{
    // Queues one press and one release with the same count. A full double click is two calls, the
    // first with clickCount 1 and the second with 2.
    mouseDown(view, point, modifierFlags, clickCount);
    return mouseUp(view, point, modifierFlags, clickCount);
}

EventScript& EventScript::otherMouseDown(View const& view, Point point, uint32_t modifierFlags)
{
    return post(EventType::OtherMouseDown, view, point, modifierFlags, 1);
}

EventScript& EventScript::keyDown(std::string characters, uint16_t keyCode, uint32_t modifierFlags)
{
    _window.postEvent(Event::key(EventType::KeyDown, std::move(characters), keyCode, modifierFlags));
    return *this;
}

EventScript& EventScript::periodic()
{
    _window.postEvent(Event::periodic());
    return *this;
}

void EventScript::dispatch()
{
    _window.dispatchQueuedEvents();
}

} // namespace platform
