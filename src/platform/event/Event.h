#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/geometry/Geometry.h"

namespace platform {

class Window;

// The classic event type numbers, so that masks are 1 << type.
enum class EventType : uint32_t {
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    MouseEntered = 8,
    MouseExited = 9,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    ApplicationDefined = 15,
    Periodic = 16,
    ScrollWheel = 22,
    OtherMouseDown = 25, // the middle button
};

using EventMask = uint64_t;
constexpr EventMask eventMaskFor(EventType type)
{
    return EventMask(1) << static_cast<uint32_t>(type);
}
constexpr EventMask anyEventMask = ~EventMask(0);
constexpr EventMask leftMouseDownMask = eventMaskFor(EventType::LeftMouseDown);
constexpr EventMask leftMouseUpMask = eventMaskFor(EventType::LeftMouseUp);
constexpr EventMask leftMouseDraggedMask = eventMaskFor(EventType::LeftMouseDragged);
constexpr EventMask mouseMovedMask = eventMaskFor(EventType::MouseMoved);
constexpr EventMask keyDownMask = eventMaskFor(EventType::KeyDown);
constexpr EventMask periodicMask = eventMaskFor(EventType::Periodic);
constexpr EventMask flagsChangedMask = eventMaskFor(EventType::FlagsChanged);
constexpr EventMask applicationDefinedMask = eventMaskFor(EventType::ApplicationDefined);

// Modifier flags with the platform's bit values.
namespace ModifierFlag {
constexpr uint32_t CapsLock = 1u << 16;
constexpr uint32_t Shift = 1u << 17;
constexpr uint32_t Control = 1u << 18;
constexpr uint32_t Option = 1u << 19;
constexpr uint32_t Command = 1u << 20;
} // namespace ModifierFlag

// Key codes (the classic values) for the keys the program reacts to by meaning rather than by character.
namespace KeyCode {
constexpr uint16_t Delete = 51; // backspace
constexpr uint16_t ForwardDelete = 117;
constexpr uint16_t Return = 36;
constexpr uint16_t Escape = 53;
constexpr uint16_t Tab = 48;
constexpr uint16_t LeftArrow = 123;
constexpr uint16_t RightArrow = 124;
constexpr uint16_t DownArrow = 125;
constexpr uint16_t UpArrow = 126;
constexpr uint16_t Home = 115;
constexpr uint16_t End = 119;
constexpr uint16_t PageUp = 116;
constexpr uint16_t PageDown = 121;
constexpr uint16_t Help = 114; // Insert on a PC keyboard
constexpr uint16_t F1 = 122;
constexpr uint16_t F2 = 120;
constexpr uint16_t F3 = 99;
constexpr uint16_t F4 = 118;
constexpr uint16_t F5 = 96;
constexpr uint16_t F6 = 97;
constexpr uint16_t F7 = 98;
constexpr uint16_t F8 = 100;
constexpr uint16_t F9 = 101;
constexpr uint16_t F10 = 109;
constexpr uint16_t F11 = 103;
constexpr uint16_t F12 = 111;
} // namespace KeyCode

// The characters of keys that type no text (the classic private-use values): a key event carries them so that a
// responder can tell the keys apart by character too.
namespace FunctionKey {
constexpr char32_t UpArrow = 0xF700;
constexpr char32_t DownArrow = 0xF701;
constexpr char32_t LeftArrow = 0xF702;
constexpr char32_t RightArrow = 0xF703;
constexpr char32_t F1 = 0xF704; // F2 … F35 follow
constexpr char32_t Insert = 0xF727;
constexpr char32_t Delete = 0xF728;
constexpr char32_t Home = 0xF729;
constexpr char32_t End = 0xF72B;
constexpr char32_t PageUp = 0xF72C;
constexpr char32_t PageDown = 0xF72D;
constexpr char32_t PrintScreen = 0xF72E;
constexpr char32_t ScrollLock = 0xF72F;
constexpr char32_t Pause = 0xF730;
constexpr char32_t SysReq = 0xF731;
constexpr char32_t Menu = 0xF735;
constexpr char32_t Help = 0xF746;
// The range set aside for them.
constexpr char32_t first = 0xF700;
constexpr char32_t last = 0xF8FF;
} // namespace FunctionKey

// Whether a key's characters are text to insert: not empty, valid UTF-8, and neither control characters nor the
// function keys' characters.
bool isTypedText(std::string_view characters);

// An input event. Locations are in the window's coordinates: y up from the bottom left of the content area.
class Event {
public:
    static Event mouse(EventType type, Point locationInWindow, uint32_t modifierFlags = 0, int clickCount = 1);
    static Event key(EventType type, std::string characters, uint16_t keyCode = 0, uint32_t modifierFlags = 0);
    static Event periodic();
    // Posted by the program itself, to wake a modal loop that waits for it.
    static Event applicationDefined();
    // Deltas in lines of the mouse wheel, positive towards the top and the left of the content.
    static Event scrollWheel(Point locationInWindow, float deltaX, float deltaY, uint32_t modifierFlags = 0);
    // Deltas in points, from a touchpad or a smooth wheel, in the same directions.
    static Event preciseScrollWheel(Point locationInWindow, float deltaX, float deltaY, uint32_t modifierFlags = 0);

    EventType type() const { return _type; }
    Point locationInWindow() const { return _location; }
    uint32_t modifierFlags() const { return _modifierFlags; }
    bool hasModifier(uint32_t flag) const { return (_modifierFlags & flag) != 0; }
    int clickCount() const { return _clickCount; }
    std::string const& characters() const { return _characters; }
    uint16_t keyCode() const { return _keyCode; }
    float deltaX() const { return _deltaX; }
    float deltaY() const { return _deltaY; }
    // Whether the deltas are points rather than lines.
    bool hasPreciseScrollingDeltas() const { return _hasPreciseScrollingDeltas; }
    double timestamp() const { return _timestamp; }
    Window* window() const { return _window; }

    bool matches(EventMask mask) const { return (mask & eventMaskFor(_type)) != 0; }
    bool isMouseEvent() const;
    void setWindow(Window* window) { _window = window; }
    void setTimestamp(double timestamp) { _timestamp = timestamp; }

private:
    explicit Event(EventType type)
        : _type(type)
    {
    }

    EventType _type;
    Point _location;
    uint32_t _modifierFlags = 0;
    int _clickCount = 0;
    std::string _characters;
    uint16_t _keyCode = 0;
    float _deltaX = 0;
    float _deltaY = 0;
    bool _hasPreciseScrollingDeltas = false;
    double _timestamp = 0;
    Window* _window = nullptr;
};

std::string describeEventMask(EventMask mask);

} // namespace platform
