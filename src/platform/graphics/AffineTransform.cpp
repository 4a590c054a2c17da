/*
 * Composes, inverts and applies affine maps, treating points as row vectors with the matrix on
 * their right. Translating, scaling and rotating each build a simple matrix and prepend it, so all
 * composition goes through one product whose argument order decides which map acts first.
 * Coefficients are doubles, and results narrow to float only when a point or size is returned.
 */
#include "platform/graphics/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// The product "first a, then b".
AffineTransform concatenation(AffineTransform const& a, AffineTransform const& b)
{
    return {
        a.m11 * b.m11 + a.m12 * b.m21,
        a.m11 * b.m12 + a.m12 * b.m22,
        a.m21 * b.m11 + a.m22 * b.m21,
        a.m21 * b.m12 + a.m22 * b.m22,
        a.tX * b.m11 + a.tY * b.m21 + b.tX,
        a.tX * b.m12 + a.tY * b.m22 + b.tY,
    };
}

} // namespace

void AffineTransform::translateXBy(double dx, double dy)
{
    prependTransform({1, 0, 0, 1, dx, dy});
}

void AffineTransform::scaleXBy(double sx, double sy)
{
    prependTransform({sx, 0, 0, sy, 0, 0});
}

void AffineTransform::rotateByDegrees(double angle)
{
    // Positive angles turn from the x axis towards the y axis: on an identity transform, 90
    // degrees takes (1, 0) to about (0, 1).
    double radians = angle * std::numbers::pi / 180.0;
    double c = std::cos(radians);
    double s = std::sin(radians);
    prependTransform({c, s, -s, c, 0, 0});
}

void AffineTransform::appendTransform(AffineTransform const& other)
{
    *this = concatenation(*this, other);
}

void AffineTransform::prependTransform(AffineTransform const& other)
{
    *this = concatenation(other, *this);
}

bool AffineTransform::invert()
{
    // A zero or non-finite determinant gives no usable inverse. For x' = 2x + 10 and y' = 2y the
    // determinant is 4 and the new tX is -2 · 10 / 4 = -5.
    double d = determinant();
    if (d == 0 || !std::isfinite(d))
        return false;
    *this = {
        m22 / d,
        -m12 / d,
        -m21 / d,
        m11 / d,
        (m21 * tY - m22 * tX) / d,
        (m12 * tX - m11 * tY) / d,
    };
    return true;
}

Point AffineTransform::transformPoint(Point p) const
{
    return {static_cast<float>(m11 * p.x + m21 * p.y + tX), static_cast<float>(m12 * p.x + m22 * p.y + tY)};
}

Size AffineTransform::transformSize(Size s) const
{
    return {static_cast<float>(m11 * s.width + m21 * s.height), static_cast<float>(m12 * s.width + m22 * s.height)};
}

Rect AffineTransform::transformRect(Rect const& r) const
{
    Point corners[] = {
        transformPoint({r.minX(), r.minY()}),
        transformPoint({r.maxX(), r.minY()}),
        transformPoint({r.minX(), r.maxY()}),
        transformPoint({r.maxX(), r.maxY()}),
    };
    // A flip or rotation reorders the corners, so the extremes are searched. Flipping y turns 0 to
    // 20 into -20 to 0, and the height stays 20.
    auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

std::ostream& operator<<(std::ostream& os, AffineTransform const& t)
{
    return os << "[" << t.m11 << " " << t.m12 << " " << t.m21 << " " << t.m22 << " " << t.tX << " " << t.tY << "]";
}

} // namespace platform
