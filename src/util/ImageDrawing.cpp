/*
 * Draws images into rectangles and derives new images from them. The placing functions only work
 * out a rectangle and pass it on to drawInRect(), the one place that calls the context's
 * drawImage(). highlightedImage() redraws an image into a fresh one and lays the shared
 * highlightImage() over it.
 */
#include "util/ImageDrawing.h"

#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFocus.h"
#include "platform/notify/NotificationCenter.h"

namespace util {

using platform::Color;
using platform::GraphicsContext;
using platform::Image;
using platform::Point;
using platform::Rect;
using platform::Size;

void drawInRect(GraphicsContext& context, Image const& image, Rect r, CompositingOperation operation, float fraction)
{
    context.drawImage(image, r, operation, fraction);
}

void drawAtPoint(GraphicsContext& context, Image const& image, Point p, CompositingOperation operation, float fraction)
{
    drawInRect(context, image, Rect(p, image.size()), operation, fraction);
}

void draw(GraphicsContext& context, Image const& image)
{
    drawAtPoint(context, image, Point {});
}

// Half the spare room goes to each side: 10 × 10 in a 30 × 20 rectangle at the origin lands at
// (10, 5). An image larger than r gets a negative offset and sticks out equally on both sides.
Rect centeredRect(Size imageSize, Rect r)
{
    return Rect(r.minX() + (r.width() - imageSize.width) * 0.5f, r.minY() + (r.height() - imageSize.height) * 0.5f,
        imageSize.width, imageSize.height);
}

void drawAtCenterInRect(
    GraphicsContext& context, Image const& image, Rect r, CompositingOperation operation, float fraction)
{
    drawInRect(context, image, centeredRect(image.size(), r), operation, fraction);
}

// Single precision throughout, as the layout of the pictures expects.
Rect proportionalRect(Size imageSize, Rect r)
{
    float iw = imageSize.width;
    float ih = imageSize.height;
    // A relatively wider image is limited by the width, any other by the height: 200 × 100 in 100
    // × 100 compares 2 with 1, so it is drawn 100 × 50, starting 25 above r's minY.
    if (iw / ih > r.width() / r.height()) {
        float drawnHeight = ih * r.width() / iw;
        return Rect(r.minX(), (r.height() - drawnHeight) * 0.5f + r.minY(), r.width(), drawnHeight);
    }
    float drawnWidth = iw * r.height() / ih;
    return Rect((r.width() - drawnWidth) * 0.5f + r.minX(), r.minY(), drawnWidth, r.height());
}

void drawProportionallyInRect(
    GraphicsContext& context, Image const& image, Rect r, CompositingOperation operation, float fraction)
{
    drawInRect(context, image, proportionalRect(image.size(), r), operation, fraction);
}

std::shared_ptr<platform::BitmapImageRep> bitmapImageRep(Image const& image)
{
    auto const& representations = image.representations();
    return representations.empty() ? nullptr : representations.front();
}

std::shared_ptr<Image> highlightedImage(Image const& image)
{
    Size size = image.size();
    auto best = image.bestRepresentation();
    // As sharp as the original: as many pixels per point.
    float pixelsPerPoint = best && size.width > 0 ? best->pixelsWide() / size.width : 1.0f;
    auto result = Image::make(size, pixelsPerPoint);
    // Drawing an image into one of the opposite orientation and showing that keeps the original's look.
    result->setFlipped(!image.isFlipped());
    platform::ImageFocus focus(*result);
    Rect whole(Point {}, size);
    drawInRect(focus.context(), image, whole);
    // SourceAtop paints only where the target already has paint, so the image has to be drawn
    // first; the single pixel is stretched over the whole area.
    drawInRect(focus.context(), *highlightImage(), whole, CompositingOperation::SourceAtop);
    return result;
}

std::shared_ptr<Image> highlightImage()
{
    static std::shared_ptr<Image> const shared = [] {
        auto image = Image::make(Size {1, 1});
        platform::ImageFocus focus(*image);
        // Copy replaces the pixel instead of blending with it, so the stored alpha is the colour's
        // own.
        focus.context().fillRect(
            Rect(0, 0, 1, 1), Color::colorWithDeviceRed(0, 0, 0, 0.15), CompositingOperation::Copy);
        return image;
    }();
    return shared;
}

void postDidChangeNotification(Image const& image)
{
    platform::NotificationCenter::defaultCenter().postNotification(imageDidChangeNotification, &image);
}

} // namespace util
