#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/BezierPath.h"

namespace platform {
class GraphicsContext;
}

class BTSynthesizable;

// The picture of a sound block: the loudness over the sound's duration as an outline in the unit square (x the
// time, y the amplitude), the area under it cut into slices, each shaded by the pitch at its start. Computed once
// from the recipe at 256 points of its own; drawing only transforms copies. Main thread only.
class BTSoundPicture {
public:
    static constexpr int pointCount = 256;
    static constexpr int sliceCount = pointCount - 1;

    BTSoundPicture(BTSynthesizable const& amplitude, BTSynthesizable const& frequency);

    // The slices of every placement that the position asks for, then the outlines of all of them.
    void draw(platform::GraphicsContext& context, platform::Rect bounds, int32_t position) const;

    platform::BezierPath const& strokePath() const { return _strokePath; }
    std::vector<platform::BezierPath> const& fillPaths() const { return _fillPaths; }
    // The frequency curve at the 256 points: slice i is shaded from entry i.
    std::array<double, pointCount> const& colors() const { return _colors; }

    // Where the unit square goes in the bounds: growing up from the bottom (plus half), down from the top (minus
    // half), or both ways from the centre line (both halves). None for any other position.
    static std::vector<platform::AffineTransform> placements(platform::Rect bounds, int32_t position);
    // The grey of a pitch: black at -1, mid grey at 0, white at +1, and no further beyond.
    static double greyLevel(double frequency);

private:
    void fill(platform::GraphicsContext& context, platform::AffineTransform const& placement) const;
    void stroke(platform::GraphicsContext& context, platform::AffineTransform const& placement) const;

    platform::BezierPath _strokePath;
    std::vector<platform::BezierPath> _fillPaths;
    std::array<double, pointCount> _colors {};
};
