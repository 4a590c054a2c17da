#pragma once

#include <array>
#include <ostream>

namespace platform {

// The colour spaces a colour can be made in; the values are the ones a keyed archive stores for them.
enum class ColorSpace : int {
    CalibratedRGB = 1,
    DeviceRGB = 2,
    CalibratedWhite = 3,
    DeviceWhite = 4,
};

// A colour with its colour space and components, kept as made so that it archives faithfully.
// Calibrated and device colours look the same on our raster engine: both are drawn as sRGB.
class Color {
public:
    // Opaque black in calibrated white.
    Color() = default;

    static Color colorWithCalibratedRed(double red, double green, double blue, double alpha);
    static Color colorWithDeviceRed(double red, double green, double blue, double alpha);
    static Color colorWithCalibratedWhite(double white, double alpha);
    static Color colorWithDeviceWhite(double white, double alpha);

    static Color blackColor() { return colorWithCalibratedWhite(0, 1); }
    static Color whiteColor() { return colorWithCalibratedWhite(1, 1); }
    static Color lightGrayColor() { return colorWithCalibratedWhite(2.0 / 3.0, 1); }
    static Color clearColor() { return colorWithCalibratedWhite(0, 0); }

    ColorSpace colorSpace() const { return _colorSpace; }
    bool isRGB() const { return _colorSpace == ColorSpace::CalibratedRGB || _colorSpace == ColorSpace::DeviceRGB; }
    // 4 for RGB colours (red, green, blue, alpha), 2 for white colours (white, alpha).
    int numberOfComponents() const { return isRGB() ? 4 : 2; }
    // The components in the order above, as they were given.
    std::array<double, 4> const& components() const { return _components; }

    // The red, green and blue components; for a white colour all three are its white level.
    double redComponent() const { return _components[0]; }
    double greenComponent() const { return isRGB() ? _components[1] : _components[0]; }
    double blueComponent() const { return isRGB() ? _components[2] : _components[0]; }
    // The white level; for an RGB colour its luminance (Rec. 709 weights).
    double whiteComponent() const;
    double alphaComponent() const { return _components[numberOfComponents() - 1]; }

    // The same colour in the same space with another alpha.
    Color colorWithAlphaComponent(double alpha) const;

    bool operator==(Color const&) const = default;

private:
    Color(ColorSpace space, std::array<double, 4> components)
        : _colorSpace(space)
        , _components(components)
    {
    }

    ColorSpace _colorSpace = ColorSpace::CalibratedWhite;
    std::array<double, 4> _components {0, 1, 0, 0};
};

std::ostream& operator<<(std::ostream& os, Color const& c);

} // namespace platform
