#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/graphics/AffineTransform.h"

#include <array>
#include <vector>

namespace platform {

// An outline of straight lines and cubic curves, filled with the non-zero winding rule and stroked with
// butt caps and mitred joins. A value: copies are independent.
class BezierPath {
public:
    enum class ElementType { MoveTo, LineTo, CurveTo, ClosePath };
    // A curve keeps its control points first and its end point last; the other kinds use points[0].
    struct Element {
        ElementType type;
        std::array<Point, 3> points;
        bool operator==(Element const&) const = default;
    };

    static BezierPath bezierPathWithRect(Rect const& r);
    static BezierPath bezierPathWithOvalInRect(Rect const& r);
    static BezierPath bezierPathWithRoundedRect(Rect const& r, float xRadius, float yRadius);

    void moveToPoint(Point p);
    // Without a current point a line starts the outline at p.
    void lineToPoint(Point p);
    void curveToPoint(Point end, Point controlPoint1, Point controlPoint2);
    // A straight line from the current point towards `fromPoint`, then an arc of the given radius that turns
    // towards `toPoint`, tangent to both lines; the current point becomes the arc's end. Collinear points or a
    // zero radius give a line to `fromPoint`. Without a current point the outline starts at `fromPoint`.
    void appendBezierPathWithArcFromPoint(Point fromPoint, Point toPoint, float radius);
    void closePath();
    // A closed rectangle as a subpath of its own, running counter-clockwise in y-up coordinates.
    void appendBezierPathWithRect(Rect const& r);

    void transformUsingAffineTransform(AffineTransform const& t);

    bool isEmpty() const { return _elements.empty(); }
    int elementCount() const { return static_cast<int>(_elements.size()); }
    Element const& elementAtIndex(int index) const { return _elements.at(index); }
    std::vector<Element> const& elements() const { return _elements; }
    // The end of the last element: after a close, the start of that subpath.
    Point currentPoint() const { return _currentPoint; }
    bool hasCurrentPoint() const { return !_elements.empty(); }

    float lineWidth() const { return _lineWidth; }
    void setLineWidth(float width) { _lineWidth = width; }

private:
    void appendArc(Point center, float xRadius, float yRadius, double startAngle, double sweep);

    std::vector<Element> _elements;
    Point _currentPoint;
    Point _subpathStart;
    float _lineWidth = 1;
};

} // namespace platform
