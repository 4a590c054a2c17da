#pragma once

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

namespace platform {

// Drawing into an image for the lifetime of this object: `ImageFocus focus(*image); focus.context().…`
class ImageFocus {
public:
    explicit ImageFocus(Image& image)
        : _image(image)
        , _context(image.lockFocus())
    {
    }
    ~ImageFocus() { _image.unlockFocus(); }
    ImageFocus(ImageFocus const&) = delete;
    ImageFocus& operator=(ImageFocus const&) = delete;

    GraphicsContext& context() { return _context; }

private:
    Image& _image;
    GraphicsContext& _context;
};

} // namespace platform
