#include "blocks/BTSineBlock.h"

#include "synthesis/BTSineSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using platform::Point;

namespace {

constexpr double halfPi = 1.5707963267948966;

} // namespace

// One curve point for every two points of width. The precision of each step is part of the picture's definition:
// x in single precision, the sine in double, each y taken back to single precision.
std::vector<Point> BTSineBlock::outline() const
{
    auto b = bounds();
    float w = b.width() - 1.0f;
    float h = b.height() - 1.0f;
    // Blocks narrower than 3 points (only on their way in an animation) still get both ends of the curve.
    auto n = std::max<int32_t>(static_cast<int32_t>(w * 0.5f + 1.0f), 2);
    double phase = rightValue() < leftValue() ? halfPi : 0.0;
    auto top = static_cast<float>(std::max(leftValue(), rightValue()) * h);
    auto bottom = static_cast<float>(std::min(leftValue(), rightValue()) * h);
    float span = top - bottom;
    std::vector<Point> outline {Point {0, 0}};
    for (int32_t i = 0; i < n; ++i) {
        float x = static_cast<float>(i) * w / static_cast<float>(n - 1);
        double y = span * std::sin(i * halfPi / (n - 1) + phase) + bottom;
        outline.push_back(Point {x, static_cast<float>(y)});
    }
    outline.push_back(Point {b.minX() + w, b.minY()});
    return outline;
}

std::unique_ptr<BTSynthesizer> BTSineBlock::synthesizerWithSampleCount(uint32_t sampleCount) const
{
    return std::make_unique<BTSineSynthesizer>(leftValue(), rightValue(), position() == minusHalf, sampleCount);
}
