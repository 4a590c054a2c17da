#include "platform/host/desktop/DevicePixelGrid.h"

#include <cmath>

namespace platform {

namespace {

// The whole pixels between two positions in pixels, widened by `margin` pixels on each side.
PixelRect spanning(double left, double top, double right, double bottom, int margin)
{
    int x = static_cast<int>(std::floor(left)) - margin;
    int y = static_cast<int>(std::floor(top)) - margin;
    return {x, y, static_cast<int>(std::ceil(right)) + margin - x, static_cast<int>(std::ceil(bottom)) + margin - y};
}

} // namespace

DevicePixelGrid::DevicePixelGrid(double ratio, float contentHeight)
    : _ratio(ratio)
    , _contentHeight(contentHeight)
{
}

bool DevicePixelGrid::isWhole() const
{
    return _ratio == std::round(_ratio);
}

PixelRect DevicePixelGrid::pixelsCovering(Rect windowRect) const
{
    return spanning(windowRect.minX() * _ratio, (_contentHeight - windowRect.maxY()) * _ratio,
        windowRect.maxX() * _ratio, (_contentHeight - windowRect.minY()) * _ratio, 0);
}

// Qt rounds a logical rectangle's origin and its size to the nearest pixel each: a rectangle rounded outwards still
// encloses the pixels once rounded so.
PixelRect DevicePixelGrid::logicalRectCovering(PixelRect pixels) const
{
    return spanning(pixels.x / _ratio, pixels.y / _ratio, pixels.right() / _ratio, pixels.bottom() / _ratio, 0);
}

// The rounded origin and size can reach a pixel beyond the exact far edge.
PixelRect DevicePixelGrid::pixelsOfLogicalRect(PixelRect logical) const
{
    return spanning(
        logical.x * _ratio, logical.y * _ratio, logical.right() * _ratio, logical.bottom() * _ratio, isWhole() ? 0 : 1);
}

Rect DevicePixelGrid::windowRectOfPixels(PixelRect pixels) const
{
    return Rect(static_cast<float>(pixels.x / _ratio), static_cast<float>(_contentHeight - pixels.bottom() / _ratio),
        static_cast<float>(pixels.width / _ratio), static_cast<float>(pixels.height / _ratio));
}

} // namespace platform
