#include "blocks/BTCurveBlock.h"

#include <utility>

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
