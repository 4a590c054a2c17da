/*
 * Builds paths as a list of move, line, curve and close elements, with rectangles, ovals and
 * rounded corners expressed through them. The current point and the start of the subpath are kept
 * beside the list: drawing calls continue from the first, and closing returns to the second. A
 * line, curve or arc without a current point begins a subpath by itself. Rounded rectangles and
 * corner arcs both go through appendArc, which takes angles in radians and stores cubic curves.
 */
#include "platform/graphics/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

struct Vector {
    double x, y;
};

Vector between(Point from, Point to)
{
    return {double(to.x) - from.x, double(to.y) - from.y};
}

double length(Vector v)
{
    return std::hypot(v.x, v.y);
}

Point along(Point from, Vector direction, double distance)
{
    // The direction needs a length above zero, as it is the divisor; it need not be a unit vector.
    double scale = distance / length(direction);
    return {static_cast<float>(from.x + direction.x * scale), static_cast<float>(from.y + direction.y * scale)};
}

} // namespace

BezierPath BezierPath::bezierPathWithRect(Rect const& r)
{
    BezierPath path;
    path.appendBezierPathWithRect(r);
    return path;
}

BezierPath BezierPath::bezierPathWithOvalInRect(Rect const& r)
{
    return bezierPathWithRoundedRect(r, r.width() * 0.5f, r.height() * 0.5f);
}

BezierPath BezierPath::bezierPathWithRoundedRect(Rect const& r, float xRadius, float yRadius)
{
    // Radii stop at half the side, so 30 on a side of 40 becomes 20; a negative one becomes 0 and
    // gives a plain rectangle.
    float rx = std::clamp(xRadius, 0.0f, r.width() * 0.5f);
    float ry = std::clamp(yRadius, 0.0f, r.height() * 0.5f);
    if (rx == 0 || ry == 0)
        return bezierPathWithRect(r);
    double const quarter = std::numbers::pi / 2;
    BezierPath path;
    path.moveToPoint({r.minX() + rx, r.minY()});
    // Each arc first draws the straight edge that leads to it, so only the corners are listed,
    // counterclockwise with y up. For an oval these edges have no length and are left out.
    path.appendArc({r.maxX() - rx, r.minY() + ry}, rx, ry, -quarter, quarter);
    path.appendArc({r.maxX() - rx, r.maxY() - ry}, rx, ry, 0, quarter);
    path.appendArc({r.minX() + rx, r.maxY() - ry}, rx, ry, quarter, quarter);
    path.appendArc({r.minX() + rx, r.minY() + ry}, rx, ry, 2 * quarter, quarter);
    path.closePath();
    return path;
}

void BezierPath::moveToPoint(Point p)
{
    _elements.push_back({ElementType::MoveTo, {p}});
    _currentPoint = _subpathStart = p;
}

void BezierPath::lineToPoint(Point p)
{
    if (!hasCurrentPoint()) {
        moveToPoint(p);
        return;
    }
    _elements.push_back({ElementType::LineTo, {p}});
    _currentPoint = p;
}

void BezierPath::curveToPoint(Point end, Point controlPoint1, Point controlPoint2)
{
    if (!hasCurrentPoint())
        moveToPoint(controlPoint1);
    _elements.push_back({ElementType::CurveTo, {controlPoint1, controlPoint2, end}});
    _currentPoint = end;
}

void BezierPath::appendBezierPathWithArcFromPoint(Point fromPoint, Point toPoint, float radius)
{
    if (!hasCurrentPoint()) {
        moveToPoint(fromPoint);
        return;
    }
    // Both legs point away from the corner. From (0, 0) with corner (10, 0), toPoint (10, 10) and
    // radius 2, the arc starts at (8, 0), ends at (10, 2) and has its centre at (8, 2).
    Vector in = between(fromPoint, _currentPoint);
    Vector out = between(fromPoint, toPoint);
    double inLength = length(in);
    double outLength = length(out);
    double cross = in.x * out.y - in.y * out.x;
    // Legs of no length, or on one line, would make the divisions below break down, and without a
    // radius there is nothing to round; the path then just runs to the corner.
    if (radius <= 0 || inLength == 0 || outLength == 0 || std::abs(cross) < 1e-9 * inLength * outLength) {
        lineToPoint(fromPoint);
        return;
    }
    // The angle between the two legs at the corner fixes where the circle touches them and where its centre is.
    double corner = std::acos(std::clamp((in.x * out.x + in.y * out.y) / (inLength * outLength), -1.0, 1.0));
    Point start = along(fromPoint, in, radius / std::tan(corner / 2));
    Point end = along(fromPoint, out, radius / std::tan(corner / 2));
    Vector bisector = {in.x / inLength + out.x / outLength, in.y / inLength + out.y / outLength};
    Point center = along(fromPoint, bisector, radius / std::sin(corner / 2));
    double startAngle = std::atan2(double(start.y) - center.y, double(start.x) - center.x);
    double sweep = std::numbers::pi - corner;
    // Turning right (clockwise) when the outgoing leg lies clockwise of the incoming direction.
    appendArc(center, radius, radius, startAngle, cross > 0 ? -sweep : sweep);
    _currentPoint = end;
}

void BezierPath::closePath()
{
    if (!hasCurrentPoint())
        return;
    _elements.push_back({ElementType::ClosePath, {_subpathStart}});
    _currentPoint = _subpathStart;
}

void BezierPath::appendBezierPathWithRect(Rect const& r)
{
    moveToPoint({r.minX(), r.minY()});
    lineToPoint({r.maxX(), r.minY()});
    lineToPoint({r.maxX(), r.maxY()});
    lineToPoint({r.minX(), r.maxY()});
    closePath();
}

void BezierPath::transformUsingAffineTransform(AffineTransform const& t)
{
    for (auto& element : _elements)
        for (auto& p : element.points)
            p = t.transformPoint(p);
    // The stored points move along with the elements, so that later calls continue from the
    // transformed path.
    _currentPoint = t.transformPoint(_currentPoint);
    _subpathStart = t.transformPoint(_subpathStart);
}

// An elliptical arc in cubic pieces of at most a quarter turn each, after a line from the current point to its
// start (or a move there when there is no current point).
void BezierPath::appendArc(Point center, float xRadius, float yRadius, double startAngle, double sweep)
{
    auto pointAt = [&](double angle) {
        return Point {static_cast<float>(center.x + xRadius * std::cos(angle)),
            static_cast<float>(center.y + yRadius * std::sin(angle))};
    };
    Point start = pointAt(startAngle);
    if (!hasCurrentPoint())
        moveToPoint(start);
    else if (std::hypot(start.x - _currentPoint.x, start.y - _currentPoint.y) > 1e-4f)
        lineToPoint(start);
    // The small subtraction keeps rounding from adding a piece: a quarter turn gives 1, a half
    // turn 2.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    double step = sweep / pieces;
    // A quarter turn gives about 0.5523 of the radius. A clockwise sweep makes the step and so the
    // handle negative, which turns the control points to the other side.
    double handle = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        double a0 = startAngle + i * step;
        double a1 = a0 + step;
        Point p0 = pointAt(a0);
        Point p1 = pointAt(a1);
        Point c1 = {static_cast<float>(p0.x - handle * xRadius * std::sin(a0)),
            static_cast<float>(p0.y + handle * yRadius * std::cos(a0))};
        Point c2 = {static_cast<float>(p1.x + handle * xRadius * std::sin(a1)),
            static_cast<float>(p1.y - handle * yRadius * std::cos(a1))};
        _elements.push_back({ElementType::CurveTo, {c1, c2, p1}});
        _currentPoint = p1;
    }
}

} // namespace platform
