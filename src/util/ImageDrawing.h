#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/graphics/CompositingOperation.h"

#include <memory>

namespace platform {
class BitmapImageRep;
class GraphicsContext;
class Image;
} // namespace platform

// Ways to draw a whole image into a rectangle, and the images made from others.
namespace util {

using platform::CompositingOperation;

constexpr char const* imageDidChangeNotification = "NSImageDidChangedNotification";

// The whole image scaled into r.
void drawInRect(platform::GraphicsContext& context, platform::Image const& image, platform::Rect r,
    CompositingOperation operation = CompositingOperation::SourceOver, float fraction = 1.0f);
// The whole image at its own size with its lower left corner at p.
void drawAtPoint(platform::GraphicsContext& context, platform::Image const& image, platform::Point p,
    CompositingOperation operation = CompositingOperation::SourceOver, float fraction = 1.0f);
// At its own size at (0, 0).
void draw(platform::GraphicsContext& context, platform::Image const& image);

// The rectangle of an image of `imageSize` at its own size, centred in r.
platform::Rect centeredRect(platform::Size imageSize, platform::Rect r);
void drawAtCenterInRect(platform::GraphicsContext& context, platform::Image const& image, platform::Rect r,
    CompositingOperation operation = CompositingOperation::SourceOver, float fraction = 1.0f);

// The rectangle that keeps the image's aspect ratio, fills r in one direction and is centred in the other.
platform::Rect proportionalRect(platform::Size imageSize, platform::Rect r);
void drawProportionallyInRect(platform::GraphicsContext& context, platform::Image const& image, platform::Rect r,
    CompositingOperation operation = CompositingOperation::SourceOver, float fraction = 1.0f);

// The first of the image's representations (all of ours are bitmaps); none when it has none.
std::shared_ptr<platform::BitmapImageRep> bitmapImageRep(platform::Image const& image);

// A new image that looks like `image` darkened where it has paint; transparent pixels stay transparent.
std::shared_ptr<platform::Image> highlightedImage(platform::Image const& image);
// The shared 1 × 1 image of black at alpha 0.15 that darkens, made on first use; the same image every call.
std::shared_ptr<platform::Image> highlightImage();

// Posts imageDidChangeNotification with the image as its object on the default centre.
void postDidChangeNotification(platform::Image const& image);

} // namespace util
