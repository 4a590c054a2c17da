#include "platform/graphics/Font.h"

#include "platform/graphics/qt/QtGraphics.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

namespace platform {

namespace {

// Metrics are taken on an image, so that they match what drawing into images and windows shows.
QFontMetricsF metricsOf(Font const& font)
{
    static QImage const device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return QFontMetricsF(qt::toQFont(font, device), &device);
}

} // namespace

Font::Font(std::string family, float pointSize)
    : _family(std::move(family))
    , _pointSize(pointSize)
{
}

Font Font::systemFontOfSize(float pointSize)
{
    return Font(QGuiApplication::font().family().toStdString(), pointSize);
}

float Font::ascender() const
{
    return static_cast<float>(metricsOf(*this).ascent());
}

float Font::descender() const
{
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
    return {static_cast<float>(width), static_cast<float>(metrics.ascent() + metrics.descent())};
}

} // namespace platform
