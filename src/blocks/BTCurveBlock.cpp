/*
 * Keeps the two end values of a curve and draws the shape that a derived kind returns from
 * outline().
 */
#include "blocks/BTCurveBlock.h"

#include <utility>

#include "blocks/BlockOutline.h"

BTCurveBlock::BTCurveBlock(double left, double right)
    : _leftValue(left)
    , _rightValue(right)
{
}

void BTCurveBlock::setFlipped(bool flipped)
{
    // The swap below undoes itself when run twice, so it may run only when the flip really
    // changes.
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
    return blockoutline::path(outline());
}

void BTCurveBlock::draw(platform::GraphicsContext& context)
{
    blockoutline::draw(context, *this, path());
}
