#include "blocks/BTCurveBlock.h"

#include <utility>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateSaver.h"

BTCurveBlock::BTCurveBlock(double left, double right)
    : _leftValue(left)
    , _rightValue(right)
{
}

void BTCurveBlock::setFlipped(bool flipped)
{
    if (flipped == this->flipped())
        return;
    BTBlock::setFlipped(flipped);
    std::swap(_leftValue, _rightValue);
}

void BTCurveBlock::copyStateFrom(BTBlock const& source)
{
    BTBlock::copyStateFrom(source);
    auto const& curve = static_cast<BTCurveBlock const&>(source);
    _leftValue = curve._leftValue;
    _rightValue = curve._rightValue;
}

platform::BezierPath BTCurveBlock::path() const
{
    platform::BezierPath path;
    auto points = outline();
    if (points.empty())
        return path;
    path.moveToPoint(points.front());
    for (auto point = points.begin() + 1; point != points.end(); ++point)
        path.lineToPoint(*point);
    path.closePath();
    return path;
}

void BTCurveBlock::draw(platform::GraphicsContext& context)
{
    auto path = this->path();
    platform::GraphicsStateSaver saved(context);
    if (position() == minusHalf) {
        context.translateXBy(0, bounds().height());
        context.scaleXBy(1, -1);
    }
    if (color())
        context.fill(path, *color());
    context.stroke(path, platform::Color::blackColor());
}
