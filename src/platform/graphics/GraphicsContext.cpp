/*
 * Turns drawing calls in the platform's own geometry, colour and path types into calls on one
 * QPainter, which holds the transform, clip, hints and composition mode. The painter is either
 * borrowed, and must then outlive its use here, or owned and opened on an image. Drawing calls
 * that change the mode, opacity, font or transform put them back before returning, while the
 * transform, clip and antialiasing setters last until the state is restored.
 */
#include "platform/graphics/GraphicsContext.h"

#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/qt/BitmapImageRepImpl.h"
#include "platform/graphics/qt/GraphicsContextImpl.h"
#include "platform/graphics/qt/QtGraphics.h"

#include <QFontMetricsF>

namespace platform {

namespace {

void prepare(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
}

QPen penFor(Color const& color, float width)
{
    // The width is in user space and scales with the transform. A width of 0 still draws: Qt
    // treats it as a hairline one device pixel wide.
    QPen pen(qt::toQColor(color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt measures the miter limit from the joint, i.e. in half line widths: 5 here is the usual limit of 10.
    pen.setMiterLimit(5);
    return pen;
}

} // namespace

GraphicsContext::Impl::Impl(QPainter& borrowed)
    : painter(borrowed)
{
    prepare(painter);
}

// The reference painter is bound to what ownedPainter points at, so ownedPainter must be declared
// before it in Impl: members are initialised in declaration order.
GraphicsContext::Impl::Impl(QImage& image)
    : ownedPainter(std::make_unique<QPainter>(&image))
    , painter(*ownedPainter)
{
    prepare(painter);
}

GraphicsContext::GraphicsContext(std::unique_ptr<Impl> impl)
    : _impl(std::move(impl))
{
}

GraphicsContext::~GraphicsContext() = default;

void GraphicsContext::saveGraphicsState()
{
    _impl->painter.save();
}

void GraphicsContext::restoreGraphicsState()
{
    _impl->painter.restore();
}

AffineTransform GraphicsContext::currentTransform() const
{
    return qt::fromQTransform(_impl->painter.worldTransform());
}

void GraphicsContext::setCurrentTransform(AffineTransform const& transform)
{
    // Replaces the whole map, including the y-up flip that Image::lockFocus sets up; concat keeps
    // what is there.
    _impl->painter.setWorldTransform(qt::toQTransform(transform));
}

void GraphicsContext::concat(AffineTransform const& transform)
{
    // The final true combines instead of replacing. With a current scale of 2, adding a
    // translation by 10 moves the origin by 20 device units.
    _impl->painter.setWorldTransform(qt::toQTransform(transform), true);
}

void GraphicsContext::translateXBy(double dx, double dy)
{
    _impl->painter.translate(dx, dy);
}

void GraphicsContext::scaleXBy(double sx, double sy)
{
    _impl->painter.scale(sx, sy);
}

void GraphicsContext::clipToRect(Rect const& rect)
{
    // Qt's default is to replace the clip, which would let an inner clip reach outside an outer
    // one. With intersection, only restoring a saved state widens it again.
    _impl->painter.setClipRect(qt::toQRectF(rect), Qt::IntersectClip);
}

void GraphicsContext::addClip(BezierPath const& path)
{
    _impl->painter.setClipPath(qt::toQPainterPath(path), Qt::IntersectClip);
}

bool GraphicsContext::shouldAntialias() const
{
    return _impl->painter.testRenderHint(QPainter::Antialiasing);
}

void GraphicsContext::setShouldAntialias(bool antialias)
{
    _impl->painter.setRenderHint(QPainter::Antialiasing, antialias);
}

void GraphicsContext::fillRect(Rect const& rect, Color const& color, CompositingOperation operation)
{
    auto& painter = _impl->painter;
    // Just the composition mode changes here, so it is put back by hand without a full save and
    // restore.
    auto mode = painter.compositionMode();
    painter.setCompositionMode(qt::toCompositionMode(operation));
    painter.fillRect(qt::toQRectF(rect), qt::toQColor(color));
    painter.setCompositionMode(mode);
}

void GraphicsContext::strokeRect(Rect const& rect, Color const& color, float lineWidth)
{
    // With a line width of 2, an edge at x = 10 is painted from 9 to 11.
    auto path = BezierPath::bezierPathWithRect(rect);
    path.setLineWidth(lineWidth);
    stroke(path, color);
}

void GraphicsContext::frameRect(Rect const& rect, Color const& color, float width)
{
    if (rect.isEmpty())
        return;
    // Each strip is at most half the rectangle, so opposite strips never overlap. For a 10 by 4
    // rectangle and a width of 3, w is 3 and h is 2: the first two strips cover everything and the
    // side strips have height 0.
    float w = std::min(width, rect.width() * 0.5f);
    float h = std::min(width, rect.height() * 0.5f);
    fillRect(Rect(rect.minX(), rect.minY(), rect.width(), h), color);
    fillRect(Rect(rect.minX(), rect.maxY() - h, rect.width(), h), color);
    // The sides start and end h further in, so that the corners are painted once; twice would show
    // with a translucent colour.
    fillRect(Rect(rect.minX(), rect.minY() + h, w, rect.height() - 2 * h), color);
    fillRect(Rect(rect.maxX() - w, rect.minY() + h, w, rect.height() - 2 * h), color);
}

void GraphicsContext::fill(BezierPath const& path, Color const& color)
{
    _impl->painter.fillPath(qt::toQPainterPath(path), qt::toQColor(color));
}

void GraphicsContext::stroke(BezierPath const& path, Color const& color)
{
    _impl->painter.strokePath(qt::toQPainterPath(path), penFor(color, path.lineWidth()));
}

void GraphicsContext::drawImage(Image const& image, Rect const& rect, CompositingOperation operation, float fraction)
{
    auto representation = image.bestRepresentation();
    if (!representation || rect.isEmpty())
        return;
    auto& painter = _impl->painter;
    // Covers the mode, the opacity and the flip below, all undone by the one restore.
    painter.save();
    painter.setCompositionMode(qt::toCompositionMode(operation));
    painter.setOpacity(std::clamp(fraction, 0.0f, 1.0f));
    if (!image.isFlipped()) {
        // Bitmaps are stored top row first; an unflipped image has its top at the far end of the y axis.
        painter.translate(0, rect.minY() + rect.maxY());
        // With minY 10 and maxY 30, y becomes 40 - y: 10 and 30 trade places, so the rectangle
        // lands on itself and only the picture turns over.
        painter.scale(1, -1);
    }
    painter.drawImage(qt::toQRectF(rect), representation->impl().image);
    painter.restore();
}

void GraphicsContext::drawString(std::string_view text, Point origin, Font const& font, Color const& color)
{
    auto& painter = _impl->painter;
    // The font and its metrics are both taken for the painter's own device, so the baseline fits
    // the glyphs drawn.
    QFont qfont = qt::toQFont(font, *painter.device());
    QFontMetricsF metrics(qfont, painter.device());
    painter.save();
    painter.setFont(qfont);
    painter.setPen(qt::toQColor(color));
    painter.translate(origin.x, origin.y);
    float baseline = static_cast<float>(metrics.ascent());
    // A negative determinant means the axes are mirrored. The sign of the y scale alone would not
    // do: a half turn makes it negative without mirroring.
    if (painter.worldTransform().determinant() < 0) {
        // y-up user space: Qt would draw the glyphs mirrored, so turn the axis back for the text alone.
        painter.scale(1, -1);
        // In the turned axis y runs down from the line's bottom, so a descent of 4 puts the
        // baseline at -4, which is 4 above the origin. In flipped coordinates the origin is the
        // line's top and the baseline lies one ascent below it.
        baseline = -static_cast<float>(metrics.descent());
    }
    painter.drawText(QPointF(0, baseline), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    painter.restore();
}

} // namespace platform
