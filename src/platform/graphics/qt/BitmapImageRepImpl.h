#pragma once

// The pixels of a BitmapImageRep. Only src/platform code includes this header.

#include "platform/graphics/BitmapImageRep.h"

#include <QImage>

namespace platform {

struct BitmapImageRep::Impl {
    // Premultiplied ARGB32, the raster engine's fastest format.
    QImage image;
};

} // namespace platform
