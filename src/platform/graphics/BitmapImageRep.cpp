/*
 * Builds pixel bitmaps on QImage, from nothing, from a file or from what a painter has already
 * drawn, and reads them back by pixel or as PNG. The three factories end in wrap, which brings the
 * image to one pixel format and attaches the size in points. That size is kept beside the image
 * and need not match its pixel count.
 */
#include "platform/graphics/BitmapImageRep.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/qt/BitmapImageRepImpl.h"
#include "platform/graphics/qt/GraphicsContextImpl.h"
#include "platform/graphics/qt/QtGraphics.h"

#include <ostream>

namespace platform {

namespace {

std::shared_ptr<BitmapImageRep> wrap(QImage image, Size size)
{
    auto representation = std::make_shared<BitmapImageRep>(std::make_unique<BitmapImageRep::Impl>(
        BitmapImageRep::Impl {image.convertToFormat(QImage::Format_ARGB32_Premultiplied)}));
    representation->setSize(size);
    return representation;
}

} // namespace

std::shared_ptr<BitmapImageRep> BitmapImageRep::make(int pixelsWide, int pixelsHigh, Size size)
{
    // A negative count becomes 0, and a QImage with a zero side is null, so the bitmap then
    // reports 0 by 0 pixels.
    QImage image(std::max(pixelsWide, 0), std::max(pixelsHigh, 0), QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised, so they are cleared before use.
    image.fill(Qt::transparent);
    return wrap(std::move(image), size);
}

std::shared_ptr<BitmapImageRep> BitmapImageRep::imageRepWithContentsOfFile(std::filesystem::path const& path)
{
    QImage image(QString::fromStdString(path.string()));
    if (image.isNull())
        return nullptr;
    Size size {static_cast<float>(image.width()), static_cast<float>(image.height())};
    return wrap(std::move(image), size);
}

std::shared_ptr<BitmapImageRep> BitmapImageRep::imageRepWithFocusedRect(GraphicsContext& context, Rect const& rect)
{
    QPainter& painter = context.impl().painter;
    auto* device = painter.device();
    // The cast below holds only for a painter that is open on a QImage.
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto const& source = *static_cast<QImage*>(device);
    double scale = source.devicePixelRatio();
    // The transform gives device units, which the ratio turns into pixels: at ratio 2 a left edge
    // of 10 and a width of 5 become 20 and 10. Under a rotation this is the bounding box.
    QRectF area = painter.worldTransform().mapRect(qt::toQRectF(rect));
    QRect pixels(qRound(area.left() * scale), qRound(area.top() * scale), qRound(area.width() * scale),
        qRound(area.height() * scale));
    // Pixels outside the device come out transparent.
    QImage copy = source.copy(pixels);
    // The copy takes over the source's ratio; here rect.size alone carries the scale.
    copy.setDevicePixelRatio(1);
    return wrap(std::move(copy), rect.size);
}

BitmapImageRep::BitmapImageRep(std::unique_ptr<Impl> impl)
    : _impl(std::move(impl))
{
}

// Defined here because unique_ptr can only delete Impl where the type is complete.
BitmapImageRep::~BitmapImageRep() = default;

int BitmapImageRep::pixelsWide() const
{
    return _impl->image.width();
}

int BitmapImageRep::pixelsHigh() const
{
    return _impl->image.height();
}

BitmapImageRep::Pixel BitmapImageRep::pixelAt(int x, int y) const
{
    if (!_impl->image.valid(x, y))
        return {};
    // pixelColor undoes the premultiplication, so colours at low alpha can come back slightly
    // rounded.
    QColor c = _impl->image.pixelColor(x, y);
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
        static_cast<std::uint8_t>(c.blue()), static_cast<std::uint8_t>(c.alpha())};
}

bool BitmapImageRep::writePNG(std::filesystem::path const& path) const
{
    return _impl->image.save(QString::fromStdString(path.string()), "PNG");
}

std::ostream& operator<<(std::ostream& os, BitmapImageRep::Pixel const& p)
{
    // Without the casts the 8-bit components would print as characters.
    return os << "rgba(" << int(p.red) << ", " << int(p.green) << ", " << int(p.blue) << ", " << int(p.alpha) << ")";
}

} // namespace platform
