#pragma once

#include <vector>

#include "blocks/BTBlock.h"
#include "platform/graphics/BezierPath.h"

// A piece of curve from a value at the block's left edge to a value at its right edge, each a fraction of the
// block's height measured from its bottom edge. Flipping mirrors the curve left to right. Only its kinds are made.
class BTCurveBlock : public BTBlock {
public:
    double leftValue() const { return _leftValue; }
    // Values change nothing else: no redraw, no undo.
    void setLeftValue(double value) { _leftValue = value; }
    double rightValue() const { return _rightValue; }
    void setRightValue(double value) { _rightValue = value; }
    void setFlipped(bool flipped) override;

    // The values as the block holds them, after any flip: the stored flip swaps the new block's values first.
    void encode(platform::KeyedArchiver& archiver) const override;
    void decode(BTBlockDecoder& decoder) override;

    // The closed outline of the area under the curve, in the block's own coordinates: moved to the first point,
    // lined through the others and closed. Empty for the base.
    virtual std::vector<platform::Point> outline() const { return {}; }
    platform::BezierPath path() const;
    // The outline filled with the block's colour and stroked in black, upside down in the minus half, where it
    // hangs from the centre line at the block's top edge.
    void draw(platform::GraphicsContext& context) override;

protected:
    BTCurveBlock(double left, double right);
    void copyStateFrom(BTBlock const& source) override;

private:
    double _leftValue;
    double _rightValue;
};
