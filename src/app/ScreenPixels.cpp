/*
 * Turns window points, with y running up, into screen pixels with y running down, using a content
 * rectangle and scale read once at construction, so a moved or resized window needs a new object.
 */
#include "app/ScreenPixels.h"

#include <cmath>

#include "platform/host/desktop/DesktopApplication.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

namespace app {

using platform::Point;

ScreenPixels::ScreenPixels(platform::Window const& window)
    : _window(window)
    , _content(platform::DesktopApplication::shared()->screenGeometryOfContent(window))
    , _scale(_content.width() / window.contentRect().width())
{
}

Point ScreenPixels::pointOfWindow(Point windowPoint) const
{
    // With the content at 100,50, a height of 400 and a scale of 1.5, the point 11,395 gives 100 +
    // floor(16.5) = 116 and 50 + floor(7.5) = 57.
    return Point {_content.minX() + std::floor(windowPoint.x * _scale),
        _content.minY() + std::floor((_window.contentRect().height() - windowPoint.y) * _scale)};
}

Point ScreenPixels::centre(platform::View const& view, platform::Rect rect) const
{
    return pointOfWindow(view.convertPointToView({rect.midX(), rect.midY()}, nullptr));
}

} // namespace app
