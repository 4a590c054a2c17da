/*
 * Checks the affine transform and the Bézier path by their numbers, without drawing anything. The
 * transform tests fix the order in which combined steps act on a point, and the last path test
 * relies on that order to flip a whole path. The arc tests append an arc, pick its curve out of
 * the path by index and sample it with curvePoint, then compare the distance from the expected
 * centre with the radius. Curve samples and rotated or inverted points are compared with a
 * tolerance.
 */
#include <gtest/gtest.h>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/BezierPath.h"

#include <cmath>

using platform::AffineTransform;
using platform::BezierPath;
using platform::Point;

namespace {

// Evaluates the cubic at t in Bernstein form. The element holds two control points and its end but
// not its start, so the caller passes the point before it: t = 0 gives start, t = 1 gives p[2].
Point curvePoint(BezierPath::Element const& curve, Point start, float t)
{
    auto const& p = curve.points;
    float u = 1 - t;
    auto blend = [&](float a, float b, float c, float d) {
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
    };
    return {blend(start.x, p[0].x, p[1].x, p[2].x), blend(start.y, p[0].y, p[1].y, p[2].y)};
}

float distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

TEST(AffineTransform, OperationsActBeforeWhatTheTransformAlreadyDoes)
{
    AffineTransform upsideDown;
    upsideDown.translateXBy(0, 50);
    upsideDown.scaleXBy(1, -1);
    // The scale was added last but acts first: y = 10 becomes -10, and the translation then makes
    // it 40.
    EXPECT_EQ(upsideDown.transformPoint({3, 10}), (Point {3, 40}));

    AffineTransform appended = upsideDown;
    AffineTransform shift;
    shift.translateXBy(100, 0);
    appended.appendTransform(shift);
    EXPECT_EQ(appended.transformPoint({3, 10}), (Point {103, 40})) << "append acts afterwards";

    AffineTransform prepended = upsideDown;
    AffineTransform twice;
    twice.scaleXBy(2, 2);
    prepended.prependTransform(twice);
    // Doubling comes before the flip and the shift: (3, 10), (6, 20), (6, -20), (6, 30).
    EXPECT_EQ(prepended.transformPoint({3, 10}), (Point {6, 30})) << "prepend acts first";

    AffineTransform quarter;
    quarter.rotateByDegrees(90);
    Point turned = quarter.transformPoint({1, 0});
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);
}

TEST(AffineTransform, InvertsOrRefusesWhenSingular)
{
    AffineTransform t;
    t.translateXBy(7, -3);
    t.scaleXBy(2, -4);
    t.rotateByDegrees(30);
    AffineTransform inverse = t;
    ASSERT_TRUE(inverse.invert());
    Point back = inverse.transformPoint(t.transformPoint({5, 9}));
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 9, 1e-4);

    AffineTransform flat;
    flat.scaleXBy(0, 1);
    // A failed inversion must leave the transform as it was, so a copy is inverted and compared
    // with the original.
    AffineTransform unchanged = flat;
    EXPECT_FALSE(unchanged.invert());
    EXPECT_EQ(unchanged, flat);
}

// The bottom-right corner of a rounded panel: a line along the bottom edge, then a quarter turn upwards.
TEST(BezierPath, TangentArcTurnsFromOneLegToTheOtherAtTheRadius)
{
    BezierPath path;
    path.moveToPoint({10, 0.5f});
    path.lineToPoint({89, 0.5f});
    path.appendBezierPathWithArcFromPoint({99, 0.5f}, {99, 10.5f}, 10);

    // At a right angle the tangent points lie one radius from the corner: 99 - 10 = 89 along the
    // bottom and 0.5 + 10 = 10.5 up the side, which also gives the centre.
    Point centre {89, 10.5f};
    EXPECT_EQ(path.elementCount(), 3) << "the line already ends where the arc starts: no extra line";
    auto const& arc = path.elementAtIndex(2);
    ASSERT_EQ(arc.type, BezierPath::ElementType::CurveTo);
    EXPECT_NEAR(path.currentPoint().x, 99, 1e-4);
    EXPECT_NEAR(path.currentPoint().y, 10.5, 1e-4);
    // A cubic can only approximate a circle, hence the wider tolerance between the ends.
    for (float t : {0.25f, 0.5f, 0.75f})
        EXPECT_NEAR(distance(curvePoint(arc, {89, 0.5f}, t), centre), 10, 0.01) << "t = " << t;
    Point middle = curvePoint(arc, {89, 0.5f}, 0.5f);
    EXPECT_GT(middle.x, 89) << "bulges outwards, towards the corner";
    EXPECT_LT(middle.y, 10.5);
}

TEST(BezierPath, TangentArcFromFarAwayStartsWithALineToTheTangentPoint)
{
    BezierPath path;
    path.moveToPoint({0, 0});
    // Corner at (50, 0), turning clockwise (downwards in y-up coordinates) towards (50, -50).
    path.appendBezierPathWithArcFromPoint({50, 0}, {50, -50}, 5);
    ASSERT_GE(path.elementCount(), 3);
    EXPECT_EQ(path.elementAtIndex(1).type, BezierPath::ElementType::LineTo);
    // The line stops one radius short of the corner, 50 - 5 = 45, and the centre lies straight
    // below at (45, -5).
    EXPECT_EQ(path.elementAtIndex(1).points[0], (Point {45, 0}));
    Point end = path.currentPoint();
    EXPECT_NEAR(end.x, 50, 1e-4);
    EXPECT_NEAR(end.y, -5, 1e-4);
    Point middle = curvePoint(path.elementAtIndex(2), {45, 0}, 0.5f);
    EXPECT_NEAR(distance(middle, {45, -5}), 5, 0.01);
}

TEST(BezierPath, DegenerateTangentArcsAreLinesToTheCorner)
{
    struct Case {
        char const* name;
        Point fromPoint, toPoint;
        float radius;
    };
    Case const cases[] = {
        {"collinear", {10, 0}, {20, 0}, 5},
        {"zero radius", {10, 0}, {10, 10}, 0},
        {"corner at the current point", {0, 0}, {10, 10}, 5},
    };
    for (auto const& c : cases) {
        BezierPath path;
        path.moveToPoint({0, 0});
        path.appendBezierPathWithArcFromPoint(c.fromPoint, c.toPoint, c.radius);
        // One move and one line: with no arc to fit, the path ends at fromPoint and toPoint is not
        // reached.
        ASSERT_EQ(path.elementCount(), 2) << c.name;
        EXPECT_EQ(path.elementAtIndex(1).type, BezierPath::ElementType::LineTo) << c.name;
        EXPECT_EQ(path.currentPoint(), c.fromPoint) << c.name;
    }
}

TEST(BezierPath, CloseReturnsToTheSubpathStartAndTransformsMoveEveryPoint)
{
    BezierPath path;
    path.moveToPoint({0, 0});
    path.lineToPoint({0, 10});
    path.lineToPoint({49, 20});
    path.closePath();
    EXPECT_EQ(path.currentPoint(), (Point {0, 0}));

    AffineTransform hang;
    hang.translateXBy(0, 50);
    hang.scaleXBy(1, -1);
    path.transformUsingAffineTransform(hang);
    // hang maps y to 50 - y, so 0 becomes 50 and 20 becomes 30. The current point has to follow
    // the stored elements.
    EXPECT_EQ(path.elementAtIndex(0).points[0], (Point {0, 50}));
    EXPECT_EQ(path.elementAtIndex(2).points[0], (Point {49, 30}));
    EXPECT_EQ(path.currentPoint(), (Point {0, 50}));
    EXPECT_EQ(path.lineWidth(), 1.0f) << "the default line width";
}
