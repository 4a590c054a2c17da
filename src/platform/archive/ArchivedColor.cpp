/*
 * Converts colours to and from the text form that an archive holds. For writing, componentsKey and
 * componentsText give the key and the numbers. For reading, colorSpace first turns the stored code
 * into a known space, and color then parses the text and checks that the number of components fits
 * that space.
 */
#include "platform/archive/ArchivedColor.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/archive/ArchiveError.h"

namespace platform {

namespace {

constexpr std::string_view spaces = " \t\n";

bool isRGB(ColorSpace space)
{
    return space == ColorSpace::CalibratedRGB || space == ColorSpace::DeviceRGB;
}

std::vector<double> parseComponents(std::string_view text)
{
    std::vector<double> components;
    // Zero bytes are dropped from the end only; one between the numbers is no separator and is
    // refused below.
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    std::size_t position = 0;
    // Stops after five numbers, one more than any colour has, so an overlong text costs little and
    // still fails the count check in color.
    while (components.size() <= 4) {
        position = text.find_first_not_of(spaces, position);
        if (position == std::string_view::npos)
            break;
        double value = 0;
        auto const [end, error] = std::from_chars(text.data() + position, text.data() + text.size(), value);
        std::size_t const next = static_cast<std::size_t>(end - text.data());
        // A number must end at a separator or at the end of the text: from_chars would take 0.5
        // from "0.5x" and leave the rest.
        if (error != std::errc() || (next < text.size() && spaces.find(text[next]) == std::string_view::npos))
            throw ArchiveError("a colour's components are not numbers");
        // from_chars also accepts "inf" and "nan", which are no colour components.
        if (!std::isfinite(value))
            throw ArchiveError("a colour's components are not finite numbers");
        components.push_back(value);
        position = next;
    }
    return components;
}

} // namespace

std::string ArchivedColor::componentsKey(ColorSpace space)
{
    return isRGB(space) ? "NSRGB" : "NSWhite";
}

std::string ArchivedColor::componentsText(Color const& color)
{
    int count = color.numberOfComponents();
    // The alpha is the last component. Red 0.25, green 0.5, blue 1 give "0.25 0.5 1" when opaque
    // and "0.25 0.5 1 0.5" at half alpha. The closing zero byte is not added here.
    if (color.alphaComponent() == 1)
        --count;
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The shortest form of a double takes at most 24 characters, so to_chars can't run out of
        // room.
        char buffer[32];
        auto const end = std::to_chars(buffer, buffer + sizeof buffer, color.components()[i]).ptr;
        if (i > 0)
            text += ' ';
        text.append(buffer, end);
    }
    return text;
}

ColorSpace ArchivedColor::colorSpace(std::int64_t code)
{
    // The range test relies on the codes of the known spaces having no gaps between these two.
    if (code < static_cast<int>(ColorSpace::CalibratedRGB) || code > static_cast<int>(ColorSpace::DeviceWhite))
        throw ArchiveError("a colour is in a colour space that is not read (code " + std::to_string(code) + ")");
    return static_cast<ColorSpace>(code);
}

Color ArchivedColor::color(ColorSpace space, std::span<std::byte const> text)
{
    auto const c = parseComponents(std::string_view(reinterpret_cast<char const*>(text.data()), text.size()));
    std::size_t const opaque = isRGB(space) ? 3 : 1;
    if (c.size() != opaque && c.size() != opaque + 1)
        throw ArchiveError("a colour has " + std::to_string(c.size()) + " components where " + std::to_string(opaque)
            + " or " + std::to_string(opaque + 1) + " belong");
    // One number beyond the opaque count is the alpha; without it the colour is opaque.
    double const alpha = c.size() > opaque ? c[opaque] : 1.0;
    switch (space) {
    case ColorSpace::CalibratedRGB:
        return Color::colorWithCalibratedRed(c[0], c[1], c[2], alpha);
    case ColorSpace::DeviceRGB:
        return Color::colorWithDeviceRed(c[0], c[1], c[2], alpha);
    case ColorSpace::CalibratedWhite:
        return Color::colorWithCalibratedWhite(c[0], alpha);
    case ColorSpace::DeviceWhite:
        return Color::colorWithDeviceWhite(c[0], alpha);
    }
    return Color();
}

} // namespace platform
