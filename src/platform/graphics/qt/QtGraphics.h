#pragma once

// The Qt side of our graphics types: conversions for the code of src/platform that talks to Qt.
// Nothing outside src/platform includes this header.

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/CompositingOperation.h"
#include "platform/graphics/Font.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

namespace platform::qt {

QColor toQColor(Color const& color);
QTransform toQTransform(AffineTransform const& t);
AffineTransform fromQTransform(QTransform const& t);
QPainterPath toQPainterPath(BezierPath const& path);
QPainter::CompositionMode toCompositionMode(CompositingOperation operation);
// A font of `font`'s size in units of the device's user space, whatever the device's resolution.
QFont toQFont(Font const& font, QPaintDevice const& device);
inline QRectF toQRectF(Rect const& r)
{
    return QRectF(r.minX(), r.minY(), r.width(), r.height());
}
inline QPointF toQPointF(Point p)
{
    return QPointF(p.x, p.y);
}

} // namespace platform::qt
