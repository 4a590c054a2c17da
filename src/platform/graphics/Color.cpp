/*
 * Makes colours as a space tag with four component slots, then reads, changes and prints them by
 * the layout that tag implies.
 */
#include "platform/graphics/Color.h"

namespace platform {

Color Color::colorWithCalibratedRed(double red, double green, double blue, double alpha)
{
    return Color(ColorSpace::CalibratedRGB, {red, green, blue, alpha});
}

Color Color::colorWithDeviceRed(double red, double green, double blue, double alpha)
{
    return Color(ColorSpace::DeviceRGB, {red, green, blue, alpha});
}

Color Color::colorWithCalibratedWhite(double white, double alpha)
{
    // The two spare slots are set to 0 because equality compares all four.
    return Color(ColorSpace::CalibratedWhite, {white, alpha, 0, 0});
}

Color Color::colorWithDeviceWhite(double white, double alpha)
{
    return Color(ColorSpace::DeviceWhite, {white, alpha, 0, 0});
}

double Color::whiteComponent() const
{
    if (!isRGB())
        return _components[0];
    // The weights add up to 1, so equal components of 0.5 give 0.5, while pure green gives 0.7152.
    return 0.2126 * _components[0] + 0.7152 * _components[1] + 0.0722 * _components[2];
}

Color Color::colorWithAlphaComponent(double alpha) const
{
    Color result = *this;
    // Alpha sits last: slot 3 for RGB, slot 1 for white.
    result._components[numberOfComponents() - 1] = alpha;
    return result;
}

std::ostream& operator<<(std::ostream& os, Color const& c)
{
    // Indexed by the numeric value of ColorSpace, which starts at 1, so the names must keep the
    // enum's order.
    static char const* const spaceNames[] = {"", "calibrated RGB", "device RGB", "calibrated white", "device white"};
    os << "Color(" << spaceNames[static_cast<int>(c.colorSpace())];
    for (int i = 0; i < c.numberOfComponents(); ++i)
        os << " " << c.components()[i];
    return os << ")";
}

} // namespace platform
