#pragma once

#include "platform/geometry/Geometry.h"

#include <ostream>

namespace platform {

// A 2-D affine map (x, y) -> (m11·x + m21·y + tX, m12·x + m22·y + tY).
// The scaling, translating and rotating operations act first, before what the transform already does,
// so that `t.translateXBy(0, h); t.scaleXBy(1, -1);` maps (x, y) to (x, h - y).
struct AffineTransform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, tX = 0, tY = 0;

    bool operator==(AffineTransform const&) const = default;

    void translateXBy(double dx, double dy);
    void scaleXBy(double sx, double sy);
    void rotateByDegrees(double angle);
    // Applies `other` after this transform.
    void appendTransform(AffineTransform const& other);
    // Applies `other` before this transform.
    void prependTransform(AffineTransform const& other);
    // Leaves a singular transform unchanged and answers false.
    bool invert();

    Point transformPoint(Point p) const;
    // Sizes ignore the translation.
    Size transformSize(Size s) const;
    // The axis-aligned bounds of the transformed corners.
    Rect transformRect(Rect const& r) const;
    double determinant() const { return m11 * m22 - m12 * m21; }
};

std::ostream& operator<<(std::ostream& os, AffineTransform const& t);

} // namespace platform
