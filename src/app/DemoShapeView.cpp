/*
 * Draws a card in layers: background, figure, then caption. The setters only store a value and ask
 * for a redraw, and drawRect works out the figure's area from the current level and has figurePath
 * build the outline within it.
 */
#include "app/DemoShapeView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/GraphicsContext.h"

namespace app {

using namespace platform;

DemoShapeView::DemoShapeView(Rect frame, Figure figure, Color color, std::string caption)
    : View(frame)
    , _figure(figure)
    , _color(color)
    , _caption(std::move(caption))
{
}

void DemoShapeView::setCaption(std::string caption)
{
    if (caption == _caption)
        return;
    _caption = std::move(caption);
    setNeedsDisplay();
}

void DemoShapeView::setLevel(float level)
{
    // Clamped before the comparison, so that 1.5 on a card already at 1 causes no redraw.
    level = std::clamp(level, 0.0f, 1.0f);
    if (level == _level)
        return;
    _level = level;
    setNeedsDisplay();
}

void DemoShapeView::drawRect(GraphicsContext& context, Rect)
{
    auto card = BezierPath::bezierPathWithRoundedRect(bounds().insetBy(0.5f, 0.5f), 6, 6);
    context.fill(card, Color::whiteColor());
    context.stroke(card, Color::colorWithCalibratedWhite(0.6, 1));
    // Leaves 26 below for the caption and 12 above. A card 80 high has 42 for the figure; level
    // 0.6 makes it 25.2 high from y 34.4, so it shrinks towards the middle, at 47.
    float fullHeight = bounds().height() - 38;
    Rect area(12, 26 + fullHeight * (1 - _level) / 2, bounds().width() - 24, fullHeight * _level);
    auto figure = figurePath(area);
    if (_figure == Figure::Wave) {
        figure.setLineWidth(3);
        context.stroke(figure, _color);
    } else {
        context.fill(figure, _color.colorWithAlphaComponent(0.6));
        context.stroke(figure, _color);
    }
    context.drawString(_caption, Point {12, 6}, Font("DejaVu Sans", 12), Color::colorWithCalibratedWhite(0.15, 1));
}

BezierPath DemoShapeView::figurePath(Rect area) const
{
    switch (_figure) {
    case Figure::Disc: {
        // The smaller side keeps the disc round and inside the area.
        float side = std::min(area.width(), area.height());
        return BezierPath::bezierPathWithOvalInRect(Rect(area.midX() - side / 2, area.minY(), side, side));
    }
    case Figure::Wave: {
        BezierPath wave;
        for (int i = 0; i <= 64; ++i) {
            float x = area.minX() + area.width() * float(i) / 64;
            float y = area.midY() + area.height() / 2 * float(std::sin(2 * std::numbers::pi * i / 32));
            wave.lineToPoint({x, y});
        }
        return wave;
    }
    case Figure::Steps: {
        BezierPath steps;
        steps.moveToPoint(area.origin);
        // Each step rises first and then runs a quarter of the width: in an area 40 high the
        // treads are at 10, 20, 30 and 40.
        for (int i = 0; i < 4; ++i) {
            float x = area.minX() + area.width() * float(i) / 4;
            float y = area.minY() + area.height() * float(i + 1) / 4;
            steps.lineToPoint({x, y});
            steps.lineToPoint({x + area.width() / 4, y});
        }
        steps.lineToPoint({area.maxX(), area.minY()});
        steps.closePath();
        return steps;
    }
    }
    // Reached only for a value outside the enumeration, and gives an empty path.
    return {};
}

} // namespace app
