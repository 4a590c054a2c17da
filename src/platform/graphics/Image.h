#pragma once

#include "platform/geometry/Geometry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class BitmapImageRep;
class GraphicsContext;

// A picture of a size in points, held as bitmap representations. An image that is not flipped has its
// origin at the bottom left, y up: drawn into a y-up context it shows upright, and drawing into it
// (lockFocus) happens in y-up coordinates. A flipped image has its origin at the top left instead.
// Main thread only.
class Image : public std::enable_shared_from_this<Image> {
    struct Passkey { };

public:
    // An empty image; drawing into it makes a bitmap of `pixelsPerPoint` pixels per point.
    static std::shared_ptr<Image> make(Size size, float pixelsPerPoint = 1);
    // None when the file can't be read. The image takes the bitmap's size and no name.
    static std::shared_ptr<Image> imageWithContentsOfFile(std::filesystem::path const& path);

    Image(Passkey, Size size, float pixelsPerPoint);
    ~Image();
    Image(Image const&) = delete;
    Image& operator=(Image const&) = delete;

    Size size() const { return _size; }
    bool isFlipped() const { return _flipped; }
    void setFlipped(bool flipped) { _flipped = flipped; }

    // Naming an image registers it among the images found by name (ImageResources); an empty name, or
    // another name, unregisters the old one. Answers false, changing nothing, when another image has the name.
    std::string const& name() const { return _name; }
    bool setName(std::string const& name);

    // Whether the image can be drawn: it has an area, and pixels when it has representations.
    bool isValid() const;

    std::vector<std::shared_ptr<BitmapImageRep>> const& representations() const { return _representations; }
    void addRepresentation(std::shared_ptr<BitmapImageRep> representation);
    void removeRepresentation(std::shared_ptr<BitmapImageRep> const& representation);
    // The representation drawing uses: the one with the most pixels; none when there is none.
    std::shared_ptr<BitmapImageRep> bestRepresentation() const;

    // Drawing into the image, until unlockFocus: into its best representation, made first when there is none.
    // An image without area takes the drawing and keeps nothing. Focusing twice is a programming error.
    GraphicsContext& lockFocus();
    void unlockFocus();
    bool isFocused() const { return _focusContext != nullptr; }

private:
    Size _size;
    float _pixelsPerPoint;
    bool _flipped = false;
    std::string _name;
    std::vector<std::shared_ptr<BitmapImageRep>> _representations;
    std::shared_ptr<BitmapImageRep> _focusRepresentation;
    std::unique_ptr<GraphicsContext> _focusContext;
};

} // namespace platform
