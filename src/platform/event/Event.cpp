/*
 * Builds events through factories that set the fields their type uses and leave the others at
 * their defaults. It also sorts events and their contents: which types count as mouse events,
 * whether a key's characters are text to insert, and how a mask reads in words. The text test
 * decodes UTF-8 one code point at a time and stops at the first that disqualifies the string.
 */
#include "platform/event/Event.h"

#include <optional>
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

Event Event::applicationDefined()
{
    return Event(EventType::ApplicationDefined);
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
    case EventType::OtherMouseDown:
        return true;
    default:
        return false;
    }
}

namespace {

// The code point that starts at text[i], moving i past it; nullopt for bytes that are no valid UTF-8.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i)
{
    // Unsigned, since a plain char may be negative for bytes from 0x80 up and would fail the range
    // tests below.
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    // The number of continuation bytes the lead announces. A stray continuation byte (0x80 to
    // 0xBF) gets 0 and is rejected; i is already past the lead, so the size test catches a
    // sequence cut short.
    int length = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (length == 0 || lead >= 0xF8 || i + length > text.size())
        return std::nullopt;
    // Keeps the lead's payload bits, fewer for longer sequences. For E2 82 AC the mask is 0x0F,
    // leaving 2; the two following bytes add six bits each and give 0x20AC.
    char32_t point = lead & (0x3F >> length);
    for (int k = 0; k < length; ++k) {
        if ((byte(i) & 0xC0) != 0x80)
            return std::nullopt;
        point = (point << 6) | (byte(i++) & 0x3F);
    }
    return point;
}

bool isControlCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

} // namespace

bool isTypedText(std::string_view characters)
{
    if (characters.empty())
        return false;
    for (std::size_t i = 0; i < characters.size();) {
        auto point = nextCodePoint(characters, i);
        // One malformed sequence, control character or function key code point rejects the whole
        // string, even among printable characters.
        if (!point || isControlCharacter(*point) || (*point >= FunctionKey::first && *point <= FunctionKey::last))
            return false;
    }
    return true;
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
    // Names come in table order, and types without an entry are left out: key down with flags
    // changed reads "key down", while flags changed alone, or an empty mask, reads "other events".
    for (auto const& [type, name] : names) {
        if (mask & eventMaskFor(type))
            text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text.empty() ? "other events" : text;
}

} // namespace platform
