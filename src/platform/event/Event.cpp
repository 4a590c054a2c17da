#include "platform/event/Event.h"

#include <utility>

namespace platform {

Event Event::mouse(EventType type, Point locationInWindow, uint32_t modifierFlags, int clickCount)
{
    Event event(type);
    event._location = locationInWindow;
    event._modifierFlags = modifierFlags;
    event._clickCount = clickCount;
    return event;
}

Event Event::key(EventType type, std::string characters, uint16_t keyCode, uint32_t modifierFlags)
{
    Event event(type);
    event._characters = std::move(characters);
    event._keyCode = keyCode;
    event._modifierFlags = modifierFlags;
    return event;
}

Event Event::periodic()
{
    return Event(EventType::Periodic);
}

Event Event::scrollWheel(Point locationInWindow, float deltaX, float deltaY, uint32_t modifierFlags)
{
    Event event(EventType::ScrollWheel);
    event._location = locationInWindow;
    event._deltaX = deltaX;
    event._deltaY = deltaY;
    event._modifierFlags = modifierFlags;
    return event;
}

Event Event::preciseScrollWheel(Point locationInWindow, float deltaX, float deltaY, uint32_t modifierFlags)
{
    Event event = scrollWheel(locationInWindow, deltaX, deltaY, modifierFlags);
    event._hasPreciseScrollingDeltas = true;
    return event;
}

bool Event::isMouseEvent() const
{
    switch (_type) {
    case EventType::LeftMouseDown:
    case EventType::LeftMouseUp:
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
    case EventType::MouseMoved:
    case EventType::LeftMouseDragged:
    case EventType::RightMouseDragged:
    case EventType::ScrollWheel:
        return true;
    default:
        return false;
    }
}

std::string describeEventMask(EventMask mask)
{
    static std::pair<EventType, char const*> const names[] = {
        {EventType::LeftMouseDown, "left mouse down"},
        {EventType::LeftMouseUp, "left mouse up"},
        {EventType::LeftMouseDragged, "left mouse dragged"},
        {EventType::MouseMoved, "mouse moved"},
        {EventType::KeyDown, "key down"},
        {EventType::KeyUp, "key up"},
        {EventType::Periodic, "periodic"},
    };
    if (mask == anyEventMask)
        return "any event";
    std::string text;
    for (auto const& [type, name] : names) {
        if (mask & eventMaskFor(type))
            text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text.empty() ? "other events" : text;
}

} // namespace platform
