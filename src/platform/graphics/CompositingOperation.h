#pragma once

namespace platform {

// How drawn pixels (source) combine with what is there (destination), with the classic numeric values.
enum class CompositingOperation : int {
    Clear = 0,
    Copy = 1,
    SourceOver = 2,
    SourceIn = 3,
    SourceOut = 4,
    // Paints only where the destination has paint, keeping the destination's alpha.
    SourceAtop = 5,
    DestinationOver = 6,
    DestinationIn = 7,
    DestinationOut = 8,
    DestinationAtop = 9,
    XOR = 10,
    // Drawn as a multiply: the raster engine has no saturating subtraction.
    PlusDarker = 11,
    // Drawn as source-over, which is what it always meant.
    Highlight = 12,
    PlusLighter = 13,
};

} // namespace platform
