#include "platform/host/offscreen/EventScript.h"

#include "platform/view/View.h"
#include "platform/view/Window.h"

namespace platform {

EventScript& EventScript::post(EventType type, View const& view, Point point, uint32_t modifierFlags, int clickCount)
{
    _window.postEvent(Event::mouse(type, view.convertPointToView(point, nullptr), modifierFlags, clickCount));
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
