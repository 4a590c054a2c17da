#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/Color.h"

namespace platform {

// The archived form of a colour: the code of its colour space under "NSColorSpace" and its components as text
// ("0.25 0.5 1", the alpha left out when it is 1, ending in a zero byte) under "NSRGB" or "NSWhite". Components
// are written in the shortest form that reads back to the same double.
class ArchivedColor {
public:
    static constexpr char const* className = "NSColor";
    static constexpr char const* spaceKey = "NSColorSpace";

    static std::string componentsKey(ColorSpace space);
    static std::string componentsText(Color const& color);
    // Throws ArchiveError for a colour space it does not know and for text that is not its components.
    static ColorSpace colorSpace(std::int64_t code);
    static Color color(ColorSpace space, std::span<std::byte const> text);
};

} // namespace platform
