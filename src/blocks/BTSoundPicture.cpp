/*
 * Samples a loudness and a pitch curve once into paths in the unit square, then draws them into
 * whatever bounds a block has. The constructor builds the outline, the slices and their pitch
 * values, which nothing here changes afterwards. draw() gets one transform per half from
 * placements() and hands each to fill() and stroke(), which apply it to copies of the paths.
 */
#include "blocks/BTSoundPicture.h"

#include <algorithm>

#include "blocks/BTBlock.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsContext.h"
#include "synthesis/BTSynthesizable.h"

using platform::AffineTransform;
using platform::BezierPath;
using platform::Point;

namespace {

BezierPath transformed(BezierPath path, AffineTransform const& transform)
{
    path.transformUsingAffineTransform(transform);
    return path;
}

// A negative height mirrors the picture, so that amplitudes grow downwards from y.
AffineTransform placement(double x, double y, double width, double height)
{
    AffineTransform transform;
    transform.translateXBy(x, y);
    transform.scaleXBy(width, height);
    return transform;
}

} // namespace

// x is computed in double precision; the paths hold single-precision points.
BTSoundPicture::BTSoundPicture(BTSynthesizable const& amplitude, BTSynthesizable const& frequency)
{
    auto loudness = requireSynthesizer(amplitude, pointCount);
    auto pitch = requireSynthesizer(frequency, pointCount);
    std::array<Point, pointCount> points;
    for (int i = 0; i < pointCount; ++i) {
        // x runs from 0 at the first point to 1 at the last, i = 255, as 256 points bound 255
        // slices.
        points[i] = Point {static_cast<float>(i * (1.0 / sliceCount)), static_cast<float>(loudness->nextSample())};
        _colors[i] = pitch->nextSample();
    }
    _strokePath.moveToPoint(Point {0, 0});
    for (auto point : points)
        _strokePath.lineToPoint(point);
    // The outline drops to the base line but isn't closed, so no line is drawn along the base.
    _strokePath.lineToPoint(Point {1, 0});
    _fillPaths.resize(sliceCount);
    for (int i = 0; i < sliceCount; ++i) {
        auto& slice = _fillPaths[i];
        slice.moveToPoint(Point {points[i].x, 0});
        slice.lineToPoint(points[i]);
        slice.lineToPoint(points[i + 1]);
        slice.lineToPoint(Point {points[i + 1].x, 0});
        slice.closePath();
    }
}

void BTSoundPicture::draw(platform::GraphicsContext& context, platform::Rect bounds, int32_t position) const
{
    // Two passes, because with both halves the second fill would otherwise paint over the first
    // outline where they meet.
    auto const passes = placements(bounds, position);
    for (auto const& pass : passes)
        fill(context, pass);
    for (auto const& pass : passes)
        stroke(context, pass);
}

std::vector<AffineTransform> BTSoundPicture::placements(platform::Rect bounds, int32_t position)
{
    double const x = bounds.minX();
    double const y = bounds.minY();
    // Bounds of 101 by 61 at the origin give w = 100 and h = 60. With both halves the centre is
    // 30.5, and full amplitude reaches 60.5 and 0.5.
    double const w = bounds.width() - 1.0;
    double const h = bounds.height() - 1.0;
    double const centre = y + bounds.height() / 2.0;
    switch (position) {
    case BTBlock::plusHalf:
        return {placement(x, y, w, h)};
    case BTBlock::minusHalf:
        return {placement(x, y + h, w, -h)};
    case BTBlock::bothHalves:
        return {placement(x, centre, w, h / 2.0), placement(x, centre, w, -h / 2.0)};
    default:
        return {};
    }
}

double BTSoundPicture::greyLevel(double frequency)
{
    // Maps -1..1 to 0..1: a pitch of 0.5 gives 0.75, and 3 gives 2, clamped to 1.
    return std::clamp((frequency + 1.0) * 0.5, 0.0, 1.0);
}

// Each slice is stroked in its own grey before it is filled, so that neighbours meet without seams.
void BTSoundPicture::fill(platform::GraphicsContext& context, AffineTransform const& placement) const
{
    for (int i = 0; i < sliceCount; ++i) {
        auto const slice = transformed(_fillPaths[i], placement);
        auto const grey = platform::Color::colorWithCalibratedWhite(greyLevel(_colors[i]), 1.0);
        context.stroke(slice, grey);
        context.fill(slice, grey);
    }
}

void BTSoundPicture::stroke(platform::GraphicsContext& context, AffineTransform const& placement) const
{
    context.stroke(transformed(_strokePath, placement), platform::Color::blackColor());
}
