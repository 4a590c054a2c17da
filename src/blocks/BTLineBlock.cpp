#include "blocks/BTLineBlock.h"

#include "synthesis/BTLineSynthesizer.h"

using platform::Point;

// The quadrilateral under the line down to the bottom edge. Each value is scaled in double precision by the
// single-precision height − 1 and the result taken back to single precision.
std::vector<Point> BTLineBlock::outline() const
{
    auto b = bounds();
    float top = b.height() - 1.0f;
    float right = b.minX() + b.width() - 1.0f;
    return {
        Point {0, 0},
        Point {0, static_cast<float>(leftValue() * top)},
        Point {right, static_cast<float>(rightValue() * top)},
        Point {right, b.minY()},
    };
}

std::unique_ptr<BTSynthesizer> BTLineBlock::synthesizerWithSampleCount(uint32_t sampleCount) const
{
    return std::make_unique<BTLineSynthesizer>(leftValue(), rightValue(), position() == minusHalf, sampleCount);
}
