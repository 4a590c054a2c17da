/*
 * Checks rectangle arithmetic, above all what happens at shared edges and with empty rectangles.
 */
#include <gtest/gtest.h>

#include "platform/geometry/Geometry.h"

using platform::Point;
using platform::Rect;

// An empty rectangle adds nothing, wherever it lies: counting the zero-width one at (50, 50) would
// stretch the result to 50 by 60. Two empty ones give the zero rectangle.
TEST(Geometry, UnionIgnoresRectanglesWithoutArea)
{
    struct Case {
        char const* name;
        Rect a, b, expected;
    };
    // clang-format off
    Case const cases[] = {
        {"both full",        {0, 0, 10, 10}, {20, 5, 10, 10},  {0, 0, 30, 15}},
        {"zero width",       {0, 0, 10, 10}, {50, 50, 0, 10},  {0, 0, 10, 10}},
        {"zero height left", {50, 50, 10, 0}, {0, 0, 10, 10},  {0, 0, 10, 10}},
        {"both empty",       {5, 5, 0, 0},   {7, 7, 0, 3},     {0, 0, 0, 0}},
    };
    // clang-format on
    for (auto const& c : cases)
        EXPECT_EQ(c.a.unionWith(c.b), c.expected) << c.name;
}

TEST(Geometry, IntersectionContainmentInsetOffset)
{
    Rect r(0, 0, 10, 10);
    EXPECT_EQ(r.intersection(Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
    EXPECT_EQ(r.intersection(Rect(10, 0, 5, 5)), Rect()) << "touching edges do not overlap";
    EXPECT_TRUE(r.containsPoint(Point {0, 0}));
    EXPECT_FALSE(r.containsPoint(Point {10, 5})) << "the far edge is outside";
    // Flipping moves the open end of the y range: unflipped it holds 0 but not 10, flipped it
    // holds 10 but not 0.
    EXPECT_TRUE(r.containsPointFlipped(Point {5, 10}, true)) << "flipped: the bottom edge is inside";
    EXPECT_FALSE(r.containsPointFlipped(Point {5, 0}, true));
    EXPECT_EQ(r.insetBy(2, 3), Rect(2, 3, 6, 4));
    EXPECT_EQ(r.offsetBy(-1, 4), Rect(-1, 4, 10, 10));
    // Sharing the far edge is allowed: 1 + 9 reaches 10, while 1 + 10 passes it.
    EXPECT_TRUE(r.containsRect(Rect(1, 1, 9, 9)));
    EXPECT_FALSE(r.containsRect(Rect(1, 1, 10, 9)));
}
