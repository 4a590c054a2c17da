/*
 * Draws a single line of text whose font size and colour follow from the style given at
 * construction; only the text can change later.
 */
#include "document/BTLabel.h"

#include "platform/graphics/GraphicsContext.h"

using platform::Color;
using platform::Font;

BTLabel::BTLabel(std::string text, Style style)
    : _text(std::move(text))
    , _style(style)
{
}

void BTLabel::setText(std::string text)
{
    // An equal text causes no redraw.
    if (text == _text)
        return;
    _text = std::move(text);
    setNeedsDisplay();
}

Font BTLabel::font() const
{
    return Font::systemFontOfSize(_style == Style::Title ? 13 : 11);
}

Color BTLabel::color() const
{
    switch (_style) {
    case Style::Title:
        return Color::colorWithCalibratedWhite(0.13, 1);
    case Style::Caption:
        return Color::colorWithCalibratedWhite(0.42, 1);
    case Style::Warning:
        break;
    }
    // Warning leaves the switch to end here.
    return Color::colorWithCalibratedRed(0.72, 0.1, 0.05, 1);
}

void BTLabel::drawRect(platform::GraphicsContext& context, platform::Rect)
{
    auto f = font();
    // The descender is negative, so subtracting it adds its depth: 12 and -3 give 15, and a height
    // of 18 puts the text at y 1.5.
    float lineHeight = f.ascender() - f.descender();
    context.drawString(_text, platform::Point {0, (bounds().height() - lineHeight) / 2}, f, color());
}
