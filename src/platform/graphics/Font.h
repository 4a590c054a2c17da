#pragma once

#include "platform/geometry/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A typeface by family name and size in points, one point being one unit of user space.
// Asking for metrics needs the application object (fonts come from the windowing system).
class Font {
public:
    Font(std::string family, float pointSize);
    // The font of the desktop's interface (Qt's application font), in family and size, unless one was set.
    static Font systemFont();
    // Puts a font in the desktop's place (tests draw with a known one); nullopt gives the desktop's back.
    static void setSystemFont(std::optional<Font> font);
    // The system font's family at another size.
    static Font systemFontOfSize(float pointSize);

    std::string const& familyName() const { return _family; }
    float pointSize() const { return _pointSize; }

    // Distances from the baseline: the ascender up (positive), the descender down (negative).
    float ascender() const;
    float descender() const;
    // From one baseline to the next.
    float defaultLineHeight() const;
    // The advance width of a single line of text and the height of its line (ascender - descender).
    Size sizeOfString(std::string_view text) const;

    bool operator==(Font const&) const = default;

private:
    std::string _family;
    float _pointSize;
};

} // namespace platform
