#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/CompositingOperation.h"
#include "platform/graphics/Font.h"

#include <memory>
#include <string_view>

namespace platform {

class Image;

// Where drawing goes: a window's backing or an image's bitmap, on Qt's raster engine either way.
// User space is mapped onto the device by the current transform; a context on an image that is not flipped
// starts in y-up coordinates with the origin at the image's bottom left. Drawing is antialiased.
// Main thread only.
class GraphicsContext {
public:
    struct Impl;
    explicit GraphicsContext(std::unique_ptr<Impl> impl);
    ~GraphicsContext();
    GraphicsContext(GraphicsContext const&) = delete;
    GraphicsContext& operator=(GraphicsContext const&) = delete;

    // Transform, clip and antialiasing are saved and restored as one, in nested pairs (see GraphicsStateSaver).
    void saveGraphicsState();
    void restoreGraphicsState();

    // The map from user space to the device, in points.
    AffineTransform currentTransform() const;
    void setCurrentTransform(AffineTransform const& transform);
    // Applies `transform` to user space before the current one, as its scalings and translations do.
    void concat(AffineTransform const& transform);
    void translateXBy(double dx, double dy);
    void scaleXBy(double sx, double sy);

    // Narrows the clip to what is also inside the rectangle or outline.
    void clipToRect(Rect const& rect);
    void addClip(BezierPath const& path);

    bool shouldAntialias() const;
    void setShouldAntialias(bool antialias);

    void fillRect(
        Rect const& rect, Color const& color, CompositingOperation operation = CompositingOperation::SourceOver);
    // A line of the given width centred on the rectangle's edges.
    void strokeRect(Rect const& rect, Color const& color, float lineWidth = 1);
    // A frame of the given width just inside the rectangle's edges.
    void frameRect(Rect const& rect, Color const& color, float width = 1);
    void fill(BezierPath const& path, Color const& color);
    // With the path's own line width.
    void stroke(BezierPath const& path, Color const& color);

    // The whole image scaled smoothly into `rect` at opacity `fraction` (0 to 1). An image that is not
    // flipped shows its top at the rectangle's top in user space (upright in y-up coordinates).
    void drawImage(Image const& image, Rect const& rect,
        CompositingOperation operation = CompositingOperation::SourceOver, float fraction = 1);

    // One line of text, upright in both y-up and flipped coordinates: `origin` is the bottom left of the
    // line (below the descender) in y-up coordinates, and its top left in flipped ones.
    void drawString(std::string_view text, Point origin, Font const& font, Color const& color);

    // For the Qt side of the platform.
    Impl& impl() const { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace platform
