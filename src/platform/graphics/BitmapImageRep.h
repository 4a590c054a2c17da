#pragma once

#include "platform/geometry/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace platform {

class GraphicsContext;

// A picture as pixels: 8-bit RGBA, with its size in points (pixels per point is the device pixel ratio).
class BitmapImageRep {
public:
    struct Impl;
    // One pixel, not premultiplied.
    struct Pixel {
        std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
        bool operator==(Pixel const&) const = default;
    };

    // A transparent bitmap.
    static std::shared_ptr<BitmapImageRep> make(int pixelsWide, int pixelsHigh, Size size);
    // None when the file can't be read as an image (PNG and the other formats Qt reads).
    static std::shared_ptr<BitmapImageRep> imageRepWithContentsOfFile(std::filesystem::path const& path);
    // A copy of what `context` shows in `rect` (its user space) so far; none when the context does not paint
    // into pixels we can read.
    static std::shared_ptr<BitmapImageRep> imageRepWithFocusedRect(GraphicsContext& context, Rect const& rect);

    explicit BitmapImageRep(std::unique_ptr<Impl> impl);
    ~BitmapImageRep();
    BitmapImageRep(BitmapImageRep const&) = delete;
    BitmapImageRep& operator=(BitmapImageRep const&) = delete;

    int pixelsWide() const;
    int pixelsHigh() const;
    Size size() const { return _size; }
    void setSize(Size size) { _size = size; }

    // Row 0 is the top row of the upright picture. Outside the bitmap: a transparent pixel.
    Pixel pixelAt(int x, int y) const;
    bool writePNG(std::filesystem::path const& path) const;

    // For the Qt side of the platform.
    Impl& impl() const { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
    Size _size;
};

std::ostream& operator<<(std::ostream& os, BitmapImageRep::Pixel const& p);

} // namespace platform
