/*
 * Holds a picture as bitmaps of possibly different pixel counts and lends out a context for
 * drawing into one of them. lockFocus picks or makes the bitmap and opens a painter directly on
 * its pixels, so nothing is copied back; unlockFocus ends that painter and must come before the
 * next lockFocus. Names go through the ImageResources registry, which is updated before the
 * image's own name.
 */
#include "platform/graphics/Image.h"

#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/qt/BitmapImageRepImpl.h"
#include "platform/graphics/qt/GraphicsContextImpl.h"
#include "platform/resources/ImageResources.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

namespace {

long pixelCount(BitmapImageRep const& representation)
{
    return long(representation.pixelsWide()) * representation.pixelsHigh();
}

} // namespace

std::shared_ptr<Image> Image::make(Size size, float pixelsPerPoint)
{
    // The private Passkey keeps construction to this class although make_shared needs a public
    // constructor. setName relies on that, since shared_from_this requires an owning shared_ptr.
    return std::make_shared<Image>(Passkey {}, size, pixelsPerPoint);
}

std::shared_ptr<Image> Image::imageWithContentsOfFile(std::filesystem::path const& path)
{
    auto representation = BitmapImageRep::imageRepWithContentsOfFile(path);
    if (!representation)
        return nullptr;
    auto image = make(representation->size());
    image->addRepresentation(std::move(representation));
    return image;
}

Image::Image(Passkey, Size size, float pixelsPerPoint)
    : _size(size)
    , _pixelsPerPoint(pixelsPerPoint)
{
}

// Members die in reverse order of declaration, so a context still focused ends its painter before
// the bitmaps go.
Image::~Image() = default;

bool Image::setName(std::string const& name)
{
    if (name == _name)
        return true;
    // The new name is claimed before the old one is given up, so a refusal leaves the old
    // registration in place.
    if (!name.empty() && !ImageResources::registerImage(name, shared_from_this()))
        return false;
    if (!_name.empty())
        ImageResources::unregisterImage(_name);
    _name = name;
    return true;
}

bool Image::isValid() const
{
    if (_size.width <= 0 || _size.height <= 0)
        return false;
    auto representation = bestRepresentation();
    // No representation counts as valid; lockFocus depends on this to make the first bitmap.
    return !representation || pixelCount(*representation) > 0;
}

void Image::addRepresentation(std::shared_ptr<BitmapImageRep> representation)
{
    if (representation)
        _representations.push_back(std::move(representation));
}

void Image::removeRepresentation(std::shared_ptr<BitmapImageRep> const& representation)
{
    // Compares pointers and removes every entry that matches, so a bitmap added twice goes
    // entirely.
    std::erase(_representations, representation);
}

std::shared_ptr<BitmapImageRep> Image::bestRepresentation() const
{
    // On a tie the representation added first wins.
    auto best = std::max_element(_representations.begin(), _representations.end(),
        [](auto const& a, auto const& b) { return pixelCount(*a) < pixelCount(*b); });
    return best == _representations.end() ? nullptr : *best;
}

GraphicsContext& Image::lockFocus()
{
    if (_focusContext)
        throw std::logic_error("the image is already focused");
    if (_representations.empty() && isValid()) {
        // Rounded up so that a fraction of a point still gets a pixel: 10.5 points at 1 pixel per
        // point make 11.
        int wide = static_cast<int>(std::ceil(_size.width * _pixelsPerPoint));
        int high = static_cast<int>(std::ceil(_size.height * _pixelsPerPoint));
        addRepresentation(BitmapImageRep::make(wide, high, _size));
    }
    // Sharing ownership keeps the pixels alive for the painter even if the representation is
    // removed while focused.
    _focusRepresentation = bestRepresentation();
    if (!_focusRepresentation || pixelCount(*_focusRepresentation) == 0)
        // Nothing to keep: the drawing goes into a scratch pixel.
        _focusRepresentation = BitmapImageRep::make(1, 1, {1, 1});
    // The ratio comes from the width and serves both axes: 64 pixels over 32 points give 2. It has
    // to be set before the painter is opened on the image.
    QImage& pixels = _focusRepresentation->impl().image;
    // User space is in points: the painter scales them to the bitmap's pixels.
    pixels.setDevicePixelRatio(_size.width > 0 ? pixels.width() / _size.width : 1.0);
    _focusContext = std::make_unique<GraphicsContext>(std::make_unique<GraphicsContext::Impl>(pixels));
    if (!_flipped) {
        // Maps y to height - y: for a height of 20, y = 0 falls on the bottom edge and y = 20 on
        // the top.
        _focusContext->translateXBy(0, _size.height);
        _focusContext->scaleXBy(1, -1);
    }
    return *_focusContext;
}

void Image::unlockFocus()
{
    // The painter must end before the image it paints on can be released, so the context goes
    // first.
    _focusContext.reset();
    _focusRepresentation.reset();
}

} // namespace platform
