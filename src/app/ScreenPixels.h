#pragma once

#include "platform/geometry/Geometry.h"

namespace platform {
class View;
class Window;
} // namespace platform

namespace app {

// Where a point of a shown window is on the screen, in the screen's pixels from its top left: what the
// whole-program tests aim the pointer at.
class ScreenPixels {
public:
    explicit ScreenPixels(platform::Window const& window);

    // The content area, y down.
    platform::Rect content() const { return _content; }
    // Device pixels per point: the screen may be scaled.
    float scale() const { return _scale; }
    platform::Point pointOfWindow(platform::Point windowPoint) const;
    platform::Point centre(platform::View const& view, platform::Rect rect) const;

private:
    platform::Window const& _window;
    platform::Rect _content;
    float _scale;
};

} // namespace app
