#pragma once

#include "platform/geometry/Geometry.h"

#include <memory>
#include <vector>

namespace platform {

class GraphicsContext;
class Image;
class View;
class Window;

// Draws view trees the way a window shows them: back to front, each view clipped to its bounds (and so to
// its ancestors'), flipped views with y down, hidden views and their subviews skipped, and each view asked
// only for the part of the dirty region that it covers. Main thread only.
class ViewRenderer {
public:
    // The window's dirty rectangles (window coordinates) into `context`, whose user space is the window's
    // content area as a screen shows it: origin top left, y down, in points (a window backing, a flipped image).
    // The picture of a drag goes over every view.
    static void drawWindow(Window const& window, GraphicsContext& context, std::vector<Rect> const& dirtyRects);

    // The window's whole content area as its screen shows it, the picture of a drag included, at the window's
    // pixel density. The image is flipped, so that its bitmap is upright.
    static std::shared_ptr<Image> imageOfWindow(Window const& window);

    // A picture of `rect` (the view's own coordinates) of the view and its subviews, as a window with this view
    // as its content would show it. The image is not flipped and has the rectangle's size.
    static std::shared_ptr<Image> imageOfView(View& view, Rect rect, float pixelsPerPoint = 1);
};

} // namespace platform
