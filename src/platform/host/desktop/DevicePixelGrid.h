#pragma once

#include "platform/geometry/Geometry.h"

namespace platform {

// Whole pixels (device pixels, or a widget's logical ones), y down from the top left of the content area.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(PixelRect const& r) const
    {
        return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
    }
    bool operator==(PixelRect const&) const = default;
};

// The device pixels of a window's content area and the window coordinates that cover them (y up). Qt maps a
// widget's logical rectangles to device pixels by rounding, so at a fractional ratio a logical rectangle's edges
// fall inside pixels; repainting by whole device pixels, rounded outwards, leaves no pixel half drawn and no
// drawing outside what is repainted.
class DevicePixelGrid {
public:
    DevicePixelGrid(double ratio, float contentHeight);

    bool isWhole() const;
    // The pixels that drawing inside windowRect can touch.
    PixelRect pixelsCovering(Rect windowRect) const;
    // A logical rectangle to ask Qt to repaint, whose pixels include `pixels`.
    PixelRect logicalRectCovering(PixelRect pixels) const;
    // The pixels that Qt may repaint for a logical rectangle of a paint event.
    PixelRect pixelsOfLogicalRect(PixelRect logical) const;
    // Whole pixels in window coordinates, for the views.
    Rect windowRectOfPixels(PixelRect pixels) const;
    double ratio() const { return _ratio; }

private:
    double _ratio;
    float _contentHeight;
};

} // namespace platform
