#pragma once

#include <cstdint>

namespace platform {

class CursorHost;

// A mouse pointer shape. A cursor that is set stays until another is set: the desktop host shows it, off screen it
// is only remembered. Main thread only.
class Cursor {
public:
    enum class Shape : uint8_t {
        Arrow,
        IBeam,
        PointingHand,
        OpenHand,
        ClosedHand,
        Crosshair,
        ResizeLeftRight,
        ResizeUpDown,
        DisappearingItem,
        OperationNotAllowed,
    };

    constexpr Cursor() = default;
    constexpr explicit Cursor(Shape shape)
        : _shape(shape)
    {
    }
    static Cursor arrowCursor() { return Cursor(Shape::Arrow); }
    static Cursor IBeamCursor() { return Cursor(Shape::IBeam); }
    static Cursor pointingHandCursor() { return Cursor(Shape::PointingHand); }
    static Cursor openHandCursor() { return Cursor(Shape::OpenHand); }
    static Cursor closedHandCursor() { return Cursor(Shape::ClosedHand); }
    static Cursor crosshairCursor() { return Cursor(Shape::Crosshair); }
    static Cursor resizeLeftRightCursor() { return Cursor(Shape::ResizeLeftRight); }
    static Cursor resizeUpDownCursor() { return Cursor(Shape::ResizeUpDown); }
    static Cursor disappearingItemCursor() { return Cursor(Shape::DisappearingItem); }
    static Cursor operationNotAllowedCursor() { return Cursor(Shape::OperationNotAllowed); }

    // The cursor set last (the arrow to begin with).
    static Cursor currentCursor();
    // Makes this the current cursor and tells the host.
    void set() const;
    // The host that shows the current cursor; nullptr for none.
    static void setHost(CursorHost* host);

    Shape shape() const { return _shape; }
    bool operator==(Cursor const&) const = default;

private:
    Shape _shape = Shape::Arrow;
};

} // namespace platform
