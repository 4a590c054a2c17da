#pragma once

#include <algorithm>
#include <ostream>

namespace platform {

// Points, sizes and rectangles in single precision, y growing upwards unless a view is flipped.
struct Point {
    float x = 0;
    float y = 0;
    bool operator==(Point const&) const = default;
};

struct Size {
    float width = 0;
    float height = 0;
    bool operator==(Size const&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point o, Size s)
        : origin(o)
        , size(s)
    {
    }
    constexpr Rect(float x, float y, float width, float height)
        : origin {x, y}
        , size {width, height}
    {
    }
    bool operator==(Rect const&) const = default;

    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float midY() const { return origin.y + size.height * 0.5f; }
    float width() const { return size.width; }
    float height() const { return size.height; }

    // A rectangle with no width or no height covers nothing.
    bool isEmpty() const { return !(size.width > 0 && size.height > 0); }

    // Half-open on the far edges, so that adjacent rectangles never both contain a point.
    bool containsPoint(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // The same test for a flipped coordinate system, where the top edge is the near one.
    bool containsPointFlipped(Point p, bool flipped) const
    {
        if (!flipped)
            return containsPoint(p);
        return p.x >= minX() && p.x < maxX() && p.y > minY() && p.y <= maxY();
    }
    bool containsRect(Rect const& r) const
    {
        return !isEmpty() && !r.isEmpty() && r.minX() >= minX() && r.minY() >= minY() && r.maxX() <= maxX()
            && r.maxY() <= maxY();
    }
    bool intersects(Rect const& r) const
    {
        return !isEmpty() && !r.isEmpty() && minX() < r.maxX() && r.minX() < maxX() && minY() < r.maxY()
            && r.minY() < maxY();
    }

    // An empty rectangle adds nothing to a union; the union of two empty ones is the zero rectangle.
    Rect unionWith(Rect const& r) const
    {
        if (isEmpty())
            return r.isEmpty() ? Rect() : r;
        if (r.isEmpty())
            return *this;
        float x = std::min(minX(), r.minX());
        float y = std::min(minY(), r.minY());
        return Rect(x, y, std::max(maxX(), r.maxX()) - x, std::max(maxY(), r.maxY()) - y);
    }
    // The zero rectangle when the two do not overlap.
    Rect intersection(Rect const& r) const
    {
        if (!intersects(r))
            return Rect();
        float x = std::max(minX(), r.minX());
        float y = std::max(minY(), r.minY());
        return Rect(x, y, std::min(maxX(), r.maxX()) - x, std::min(maxY(), r.maxY()) - y);
    }
    // Moves each edge inwards by dx and dy (outwards when negative).
    Rect insetBy(float dx, float dy) const
    {
        return Rect(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
    }
    Rect offsetBy(float dx, float dy) const { return Rect(origin.x + dx, origin.y + dy, size.width, size.height); }
};

inline std::ostream& operator<<(std::ostream& os, Point const& p)
{
    return os << "{" << p.x << ", " << p.y << "}";
}
inline std::ostream& operator<<(std::ostream& os, Size const& s)
{
    return os << "{" << s.width << ", " << s.height << "}";
}
inline std::ostream& operator<<(std::ostream& os, Rect const& r)
{
    return os << "{" << r.origin << ", " << r.size << "}";
}

} // namespace platform
