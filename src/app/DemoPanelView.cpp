/*
 * Fills the part to be redrawn and, for a framed panel, adds a border and a grid on top.
 */
#include "app/DemoPanelView.h"

#include "platform/graphics/GraphicsContext.h"

namespace app {

using namespace platform;

DemoPanelView::DemoPanelView(Rect frame, Color fill, bool framed)
    : View(frame)
    , _fill(fill)
    , _framed(framed)
{
}

void DemoPanelView::drawRect(GraphicsContext& context, Rect dirtyRect)
{
    context.fillRect(dirtyRect, _fill);
    if (!_framed)
        return;
    context.frameRect(bounds(), Color::colorWithCalibratedWhite(0.55, 1));
    // A light grid, so that the handle's moves are easy to follow.
    for (float x = 20; x < bounds().width(); x += 20)
        context.fillRect(Rect(x, 1, 1, bounds().height() - 2), Color::colorWithCalibratedWhite(0.85, 1));
    // Lines stop 1 short of both edges to stay off the border. A height of 280 gives 13 lines, at
    // 20 to 260.
    for (float y = 20; y < bounds().height(); y += 20)
        context.fillRect(Rect(1, y, bounds().width() - 2, 1), Color::colorWithCalibratedWhite(0.85, 1));
}

} // namespace app
