/*
 * Translates colors, transforms, paths, compositing operations and fonts into their Qt
 * counterparts, and Qt transforms back. The functions share no state and build each result from
 * their arguments alone, so they can be called in any order. Not everything survives the trip:
 * color channels are clamped and two compositing operations end up on the same Qt mode.
 */
#include "platform/graphics/qt/QtGraphics.h"

#include <algorithm>

namespace platform::qt {

QColor toQColor(Color const& color)
{
    // Channels outside 0 to 1 are pinned to the nearer end, so 1.2 becomes 1.0. An alpha out of
    // range would otherwise make fromRgbF return an invalid color.
    auto channel = [](double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); };
    return QColor::fromRgbF(channel(color.redComponent()), channel(color.greenComponent()),
        channel(color.blueComponent()), channel(color.alphaComponent()));
}

QTransform toQTransform(AffineTransform const& t)
{
    return QTransform(t.m11, t.m12, t.m21, t.m22, t.tX, t.tY);
}

AffineTransform fromQTransform(QTransform const& t)
{
    // The projective elements m13, m23 and m33 are dropped, so the result matches only for an
    // affine transform.
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

QPainterPath toQPainterPath(BezierPath const& path)
{
    QPainterPath result;
    // A QPainterPath starts out with the odd-even rule, under which the overlap of two rectangles
    // would be a hole. Winding fills it when both run the same way.
    result.setFillRule(Qt::WindingFill);
    for (auto const& element : path.elements()) {
        auto const& p = element.points;
        switch (element.type) {
        case BezierPath::ElementType::MoveTo:
            result.moveTo(toQPointF(p[0]));
            break;
        case BezierPath::ElementType::LineTo:
            result.lineTo(toQPointF(p[0]));
            break;
        case BezierPath::ElementType::CurveTo:
            result.cubicTo(toQPointF(p[0]), toQPointF(p[1]), toQPointF(p[2]));
            break;
        case BezierPath::ElementType::ClosePath:
            result.closeSubpath();
            break;
        }
    }
    return result;
}

QPainter::CompositionMode toCompositionMode(CompositingOperation operation)
{
    switch (operation) {
    case CompositingOperation::Clear:
        return QPainter::CompositionMode_Clear;
    case CompositingOperation::Copy:
        return QPainter::CompositionMode_Source;
    case CompositingOperation::SourceOver:
    // Highlight has no Qt mode of its own and is drawn like SourceOver.
    case CompositingOperation::Highlight:
        return QPainter::CompositionMode_SourceOver;
    case CompositingOperation::SourceIn:
        return QPainter::CompositionMode_SourceIn;
    case CompositingOperation::SourceOut:
        return QPainter::CompositionMode_SourceOut;
    case CompositingOperation::SourceAtop:
        return QPainter::CompositionMode_SourceAtop;
    case CompositingOperation::DestinationOver:
        return QPainter::CompositionMode_DestinationOver;
    case CompositingOperation::DestinationIn:
        return QPainter::CompositionMode_DestinationIn;
    case CompositingOperation::DestinationOut:
        return QPainter::CompositionMode_DestinationOut;
    case CompositingOperation::DestinationAtop:
        return QPainter::CompositionMode_DestinationAtop;
    case CompositingOperation::XOR:
        return QPainter::CompositionMode_Xor;
    case CompositingOperation::PlusDarker:
        return QPainter::CompositionMode_Multiply;
    case CompositingOperation::PlusLighter:
        return QPainter::CompositionMode_Plus;
    }
    return QPainter::CompositionMode_SourceOver;
}

// At 96 dpi a 12 point font is set as 12 * 72 / 96 = 9 points, which Qt scales back to 12 units.
QFont toQFont(Font const& font, QPaintDevice const& device)
{
    QFont result(QString::fromStdString(font.familyName()));
    // Qt scales point sizes by the device's resolution; we want one point per unit of user space.
    result.setPointSizeF(font.pointSize() * 72.0 / device.logicalDpiY());
    return result;
}

} // namespace platform::qt
