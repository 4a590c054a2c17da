#include "platform/controls/ControlLook.h"

#include <cmath>

namespace platform {

Color ControlLook::textColor(bool enabled)
{
    return enabled ? Color::colorWithDeviceWhite(0.13, 1) : Color::colorWithDeviceWhite(0.63, 1);
}

Color ControlLook::borderColor(bool enabled)
{
    return enabled ? Color::colorWithDeviceWhite(0.60, 1) : Color::colorWithDeviceWhite(0.78, 1);
}

Color ControlLook::faceColor(Face face)
{
    switch (face) {
    case Face::Normal:
        return Color::whiteColor();
    case Face::Pressed:
        return Color::colorWithDeviceWhite(0.83, 1);
    case Face::On:
        return Color::colorWithDeviceRed(0.80, 0.87, 0.98, 1);
    case Face::Disabled:
        return Color::colorWithDeviceWhite(0.96, 1);
    }
    return Color::whiteColor();
}

Color ControlLook::scrollerKnobColor(bool tracking)
{
    return tracking ? Color::colorWithDeviceWhite(0.55, 1) : Color::colorWithDeviceWhite(0.72, 1);
}

float ControlLook::fontSizeForControlSize(ControlSize size)
{
    switch (size) {
    case ControlSize::Regular:
        return 13;
    case ControlSize::Small:
        return 11;
    case ControlSize::Mini:
        return 9;
    }
    return 13;
}

float ControlLook::bezelHeight(ControlSize size)
{
    switch (size) {
    case ControlSize::Regular:
        return 22;
    case ControlSize::Small:
        return 19;
    case ControlSize::Mini:
        return 16;
    }
    return 22;
}

void ControlLook::drawBezel(GraphicsContext& context, Rect rect, float radius, Face face)
{
    if (rect.isEmpty())
        return;
    // Half a point in, so that the one-point border covers whole pixels.
    Rect line = rect.insetBy(0.5f, 0.5f);
    auto path = radius > 0 ? BezierPath::bezierPathWithRoundedRect(line, radius, radius)
                           : BezierPath::bezierPathWithRect(line);
    context.fill(path, faceColor(face));
    context.stroke(path, borderColor(face != Face::Disabled));
}

void ControlLook::drawFocusRing(GraphicsContext& context, Rect rect, float radius)
{
    Rect line = rect.insetBy(1, 1);
    auto path = radius > 0 ? BezierPath::bezierPathWithRoundedRect(line, radius, radius)
                           : BezierPath::bezierPathWithRect(line);
    path.setLineWidth(2);
    context.stroke(path, accentColor());
}

float ControlLook::textStart(float textWidth, Rect rect, TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Left:
        return rect.minX();
    case TextAlignment::Right:
        return rect.maxX() - textWidth;
    case TextAlignment::Center:
        return rect.minX() + std::round((rect.width() - textWidth) / 2);
    }
    return rect.minX();
}

float ControlLook::lineBottom(Font const& font, Rect rect)
{
    float height = font.ascender() - font.descender();
    return std::round(rect.minY() + (rect.height() - height) / 2);
}

void ControlLook::drawString(GraphicsContext& context, std::string_view text, Rect rect, Font const& font,
    Color const& color, TextAlignment alignment, float xOffset)
{
    if (text.empty())
        return;
    float x = textStart(font.sizeOfString(text).width, rect, alignment) + xOffset;
    context.drawString(text, Point {x, lineBottom(font, rect)}, font, color);
}

} // namespace platform
