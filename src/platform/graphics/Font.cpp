/*
 * Measures text and supplies the interface font through Qt. Each measurement builds a Qt font and
 * its metrics afresh from the family and size. One process-wide optional font overrides the
 * desktop's; systemFont looks there first, and systemFontOfSize takes its family from the result.
 */
#include "platform/graphics/Font.h"

#include "platform/graphics/qt/QtGraphics.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace platform {

namespace {

// Metrics are taken on an image, so that they match what drawing into images and windows shows.
QFontMetricsF metricsOf(Font const& font)
{
    static QImage const device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return QFontMetricsF(qt::toQFont(font, device), &device);
}

// Returned by reference so that setSystemFont can write to the same static that systemFont reads.
std::optional<Font>& chosenSystemFont()
{
    static std::optional<Font> font;
    return font;
}

// Qt's sizes are typographic points at the screen's resolution; ours are units of user space, its pixels.
float sizeInUserSpace(QFont const& font)
{
    // Qt reports -1 here when the font's size was set in points.
    if (font.pixelSize() > 0)
        return static_cast<float>(font.pixelSize());
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen, 96 dots per inch is assumed: 12 points then become 12 * 96 / 72 = 16 units.
    double dotsPerInch = screen ? screen->logicalDotsPerInchY() : 96;
    return static_cast<float>(font.pointSizeF() * dotsPerInch / 72);
}

} // namespace

Font::Font(std::string family, float pointSize)
    : _family(std::move(family))
    , _pointSize(pointSize)
{
}

Font Font::systemFont()
{
    if (auto const& chosen = chosenSystemFont())
        return *chosen;
    // Asked for on each call, so a change of the application font shows the next time.
    QFont font = QGuiApplication::font();
    return Font(font.family().toStdString(), sizeInUserSpace(font));
}

void Font::setSystemFont(std::optional<Font> font)
{
    chosenSystemFont() = std::move(font);
}

Font Font::systemFontOfSize(float pointSize)
{
    return Font(systemFont().familyName(), pointSize);
}

float Font::ascender() const
{
    return static_cast<float>(metricsOf(*this).ascent());
}

float Font::descender() const
{
    // Qt gives the descent as a positive distance below the baseline, hence the sign change.
    return -static_cast<float>(metricsOf(*this).descent());
}

float Font::defaultLineHeight() const
{
    return static_cast<float>(metricsOf(*this).lineSpacing());
}

Size Font::sizeOfString(std::string_view text) const
{
    auto metrics = metricsOf(*this);
    auto width = metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // The leading that defaultLineHeight includes is left out. The height does not depend on the
    // text: an empty string has width 0 and a full line's height.
    return {static_cast<float>(width), static_cast<float>(metrics.ascent() + metrics.descent())};
}

} // namespace platform
