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

Point pointAt(Point center, double radius, double angle)
{
    return {static_cast<float>(center.x + radius * std::cos(angle)),
        static_cast<float>(center.y + radius * std::sin(angle))};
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
    float rx = std::clamp(xRadius, 0.0f, r.width() * 0.5f);
    float ry = std::clamp(yRadius, 0.0f, r.height() * 0.5f);
    if (rx == 0 || ry == 0)
        return bezierPathWithRect(r);
    // Quarter circles of radius 1 around each corner's centre, scaled to the radii.
    BezierPath path;
    struct Corner {
        float cx, cy;
        double start;
    };
    Corner corners[] = {
        {r.maxX() - rx, r.minY() + ry, -std::numbers::pi / 2},
        {r.maxX() - rx, r.maxY() - ry, 0},
        {r.minX() + rx, r.maxY() - ry, std::numbers::pi / 2},
        {r.minX() + rx, r.minY() + ry, std::numbers::pi},
    };
    path.moveToPoint({r.minX() + rx, r.minY()});
    for (auto const& c : corners) {
        BezierPath arc;
        arc.appendArc({0, 0}, 1, c.start, std::numbers::pi / 2);
        AffineTransform place;
        place.translateXBy(c.cx, c.cy);
        place.scaleXBy(rx, ry);
        arc.transformUsingAffineTransform(place);
        path.lineToPoint(arc._elements.front().points[0]);
        path._elements.insert(path._elements.end(), arc._elements.begin() + 1, arc._elements.end());
        path._currentPoint = arc._currentPoint;
    }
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
    Vector in = between(fromPoint, _currentPoint);
    Vector out = between(fromPoint, toPoint);
    double inLength = length(in);
    double outLength = length(out);
    double cross = in.x * out.y - in.y * out.x;
    if (radius <= 0 || inLength == 0 || outLength == 0 || std::abs(cross) < 1e-9 * inLength * outLength) {
        lineToPoint(fromPoint);
        return;
    }
    // The angle at the corner between the two legs, and the arc's distance from the corner along each leg.
    double corner = std::acos(std::clamp((in.x * out.x + in.y * out.y) / (inLength * outLength), -1.0, 1.0));
    double legDistance = radius / std::tan(corner / 2);
    double centreDistance = radius / std::sin(corner / 2);
    Vector bisector = {in.x / inLength + out.x / outLength, in.y / inLength + out.y / outLength};
    double bisectorLength = length(bisector);
    Point start = {static_cast<float>(fromPoint.x + in.x / inLength * legDistance),
        static_cast<float>(fromPoint.y + in.y / inLength * legDistance)};
    Point center = {static_cast<float>(fromPoint.x + bisector.x / bisectorLength * centreDistance),
        static_cast<float>(fromPoint.y + bisector.y / bisectorLength * centreDistance)};
    Point end = {static_cast<float>(fromPoint.x + out.x / outLength * legDistance),
        static_cast<float>(fromPoint.y + out.y / outLength * legDistance)};
    if (!(start == _currentPoint))
        lineToPoint(start);
    double startAngle = std::atan2(double(start.y) - center.y, double(start.x) - center.x);
    double sweep = std::numbers::pi - corner;
    // Turning right (clockwise) when the outgoing leg lies clockwise of the incoming direction.
    appendArc(center, radius, startAngle, cross > 0 ? -sweep : sweep);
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
    _currentPoint = t.transformPoint(_currentPoint);
    _subpathStart = t.transformPoint(_subpathStart);
}

// Cubic pieces of at most a quarter turn each, starting at the current point (or a move to the arc's start).
void BezierPath::appendArc(Point center, float radius, double startAngle, double sweep)
{
    if (!hasCurrentPoint())
        moveToPoint(pointAt(center, radius, startAngle));
    int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    double step = sweep / pieces;
    double handle = 4.0 / 3.0 * std::tan(step / 4) * radius;
    for (int i = 0; i < pieces; ++i) {
        double a0 = startAngle + i * step;
        double a1 = a0 + step;
        Point p0 = pointAt(center, radius, a0);
        Point p1 = pointAt(center, radius, a1);
        Point c1 = {static_cast<float>(p0.x - handle * std::sin(a0)), static_cast<float>(p0.y + handle * std::cos(a0))};
        Point c2 = {static_cast<float>(p1.x + handle * std::sin(a1)), static_cast<float>(p1.y - handle * std::cos(a1))};
        _elements.push_back({ElementType::CurveTo, {c1, c2, p1}});
        _currentPoint = p1;
    }
}

} // namespace platform
