/*
 * Turns a control's size and state into colours, measures and drawing calls; everything here is
 * static, so nothing is kept between calls. Sizes start from the system font:
 * fontSizeForControlSize scales it by the classic proportions, and bezelHeight builds on that
 * result. For text, drawString takes its x from textStart and its y from lineBottom, so callers
 * that use those two find the same place, apart from drawString's extra x offset.
 */
#include "platform/controls/ControlLook.h"

#include <algorithm>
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
    // Reached only by a value outside the enumerators, since each one returns above.
    return Color::whiteColor();
}

Color ControlLook::scrollerKnobColor(bool tracking)
{
    return tracking ? Color::colorWithDeviceWhite(0.55, 1) : Color::colorWithDeviceWhite(0.72, 1);
}

namespace {

// The classic control sizes: fonts of 13, 11 and 9 points on bezels 22, 19 and 16 points high.
struct ClassicSize {
    float fontSize;
    float bezelHeight;
};

ClassicSize classicSize(ControlSize size)
{
    switch (size) {
    case ControlSize::Regular:
        break;
    case ControlSize::Small:
        return {11, 19};
    case ControlSize::Mini:
        return {9, 16};
    }
    return {13, 22};
}

} // namespace

// Smaller sizes keep the classic proportions to the regular one, in whole points.
float ControlLook::fontSizeForControlSize(ControlSize size)
{
    float regular = Font::systemFont().pointSize();
    if (size == ControlSize::Regular)
        return regular;
    // With a 16-point system font, small gives 16 * 11 / 13 = 13.5, rounded to 14, and mini gives
    // 11.
    return std::round(regular * classicSize(size).fontSize / classicSize(ControlSize::Regular).fontSize);
}

// A larger font than the classic one makes the bezel grow with it.
float ControlLook::bezelHeight(ControlSize size)
{
    ClassicSize classic = classicSize(size);
    // The classic height is the lower bound. A 16-point regular font gives ceil(22 * 16 / 13) =
    // 28, while a 10-point one stays at 22.
    return std::max(
        classic.bezelHeight, std::ceil(classic.bezelHeight * fontSizeForControlSize(size) / classic.fontSize));
}

void ControlLook::drawBezel(GraphicsContext& context, Rect rect, float radius, Face face)
{
    if (rect.isEmpty())
        return;
    // Half a point in, so that the one-point border covers whole pixels.
    Rect line = rect.insetBy(0.5f, 0.5f);
    auto path = radius > 0 ? BezierPath::bezierPathWithRoundedRect(line, radius, radius)
                           : BezierPath::bezierPathWithRect(line);
    // The fill goes first because the stroke straddles the path; filled afterwards, the face would
    // cover the border's inner half.
    context.fill(path, faceColor(face));
    context.stroke(path, borderColor(face != Face::Disabled));
}

void ControlLook::drawFocusRing(GraphicsContext& context, Rect rect, float radius)
{
    // Half of the two-point line lies outside the path, so one point of inset puts the ring's
    // outer edge on rect's edge.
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
        // Text wider than rect starts left of it: 120 points of text in a rect from 0 to 100
        // starts at -20.
        return rect.maxX() - textWidth;
    case TextAlignment::Center:
        return rect.minX() + std::round((rect.width() - textWidth) / 2);
    }
    return rect.minX();
}

float ControlLook::lineBottom(Font const& font, Rect rect)
{
    // The descender counts as negative below the baseline, so subtracting it adds its depth: 12
    // and -3 make a line of 15.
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
