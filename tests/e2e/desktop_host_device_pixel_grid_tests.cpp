#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "platform/host/desktop/DevicePixelGrid.h"

using platform::DevicePixelGrid;
using platform::PixelRect;
using platform::Rect;

namespace {

constexpr float contentHeight = 400;
double const ratios[] = {1, 1.25, 1.5, 1.75, 2, 3};
// Frames as views have them during a drag: anywhere, at any size, edges inside pixels or on them.
Rect const windowRects[] = {
    {0, 0, 600, 400},
    {100.8f, 270.4f, 48, 48},
    {101.2f, 269.6f, 48.4f, 47.2f},
    {0.4f, 399.2f, 0.5f, 0.5f},
    {333.3f, 12.34f, 1, 77.7f},
    {599, 0, 1, 1},
};

// The device pixels that Qt repaints and shows for a widget's logical rectangle: origin and size, each rounded to
// the nearest pixel (halves up).
PixelRect repaintedByQt(PixelRect logical, double ratio)
{
    auto round = [ratio](int value) { return static_cast<int>(std::floor(value * ratio + 0.5)); };
    return {round(logical.x), round(logical.y), round(logical.width), round(logical.height)};
}

std::string describe(double ratio, Rect rect)
{
    return "at " + std::to_string(ratio) + " for " + std::to_string(rect.minX()) + ", " + std::to_string(rect.minY())
        + ", " + std::to_string(rect.width()) + " x " + std::to_string(rect.height());
}

} // namespace

TEST(DevicePixelGrid, WhatIsInvalidatedIsRepaintedWhole)
{
    for (double ratio : ratios) {
        DevicePixelGrid grid(ratio, contentHeight);
        for (Rect rect : windowRects) {
            PixelRect drawn = grid.pixelsCovering(rect);
            PixelRect asked = grid.logicalRectCovering(drawn);
            EXPECT_TRUE(repaintedByQt(asked, ratio).contains(drawn)) << describe(ratio, rect);
            // What the paint event then covers includes every pixel that Qt repaints.
            EXPECT_TRUE(grid.pixelsOfLogicalRect(asked).contains(repaintedByQt(asked, ratio))) << describe(ratio, rect);
        }
    }
}

TEST(DevicePixelGrid, CoversDrawingByWholePixels)
{
    for (double ratio : ratios) {
        DevicePixelGrid grid(ratio, contentHeight);
        for (Rect rect : windowRects) {
            PixelRect pixels = grid.pixelsCovering(rect);
            Rect covered = grid.windowRectOfPixels(pixels);
            EXPECT_LE(covered.minX(), rect.minX()) << describe(ratio, rect);
            EXPECT_LE(covered.minY(), rect.minY()) << describe(ratio, rect);
            EXPECT_GE(covered.maxX(), rect.maxX()) << describe(ratio, rect);
            EXPECT_GE(covered.maxY(), rect.maxY()) << describe(ratio, rect);
            // Its edges lie on pixel edges (as near as single precision gets): no pixel is left half repainted.
            auto onEdge = [&](float points, int pixel) { return std::abs(points * ratio - pixel) < 1e-3; };
            EXPECT_TRUE(onEdge(covered.minX(), pixels.x)) << describe(ratio, rect);
            EXPECT_TRUE(onEdge(covered.maxX(), pixels.right())) << describe(ratio, rect);
            EXPECT_TRUE(onEdge(contentHeight - covered.maxY(), pixels.y)) << describe(ratio, rect);
            EXPECT_TRUE(onEdge(contentHeight - covered.minY(), pixels.bottom())) << describe(ratio, rect);
        }
    }
}

TEST(DevicePixelGrid, WholeRatiosRepaintExactly)
{
    DevicePixelGrid grid(2, contentHeight);
    PixelRect drawn = grid.pixelsCovering(Rect(10.25f, 20.5f, 5, 5));
    EXPECT_EQ(drawn, (PixelRect {20, 749, 11, 10}));
    EXPECT_EQ(grid.logicalRectCovering(drawn), (PixelRect {10, 374, 6, 6}));
    EXPECT_EQ(grid.pixelsOfLogicalRect({10, 374, 6, 6}), (PixelRect {20, 748, 12, 12}));
}
