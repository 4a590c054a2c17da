/*
 * Builds a closed path from points and paints it for a block, with the fill first so that the
 * stroke stays visible on top.
 */
#include "blocks/BlockOutline.h"

#include "blocks/BTBlock.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateSaver.h"

namespace blockoutline {

platform::BezierPath path(std::vector<platform::Point> const& points)
{
    platform::BezierPath path;
    if (points.empty())
        return path;
    path.moveToPoint(points.front());
    for (auto point = points.begin() + 1; point != points.end(); ++point)
        path.lineToPoint(*point);
    path.closePath();
    return path;
}

void draw(platform::GraphicsContext& context, BTBlock const& block, platform::BezierPath const& path)
{
    platform::GraphicsStateSaver saved(context);
    if (block.position() == BTBlock::minusHalf) {
        // Together the two steps take y to height - y: at height 100, y 30 lands at 70. The saver
        // puts the transform back afterwards.
        context.translateXBy(0, block.bounds().height());
        context.scaleXBy(1, -1);
    }
    if (block.color())
        context.fill(path, *block.color());
    context.stroke(path, platform::Color::blackColor());
}

} // namespace blockoutline
