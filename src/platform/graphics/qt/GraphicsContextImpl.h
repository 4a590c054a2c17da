#pragma once

// How a GraphicsContext reaches its QPainter. Only src/platform code includes this header.

#include "platform/graphics/GraphicsContext.h"

#include <QImage>
#include <QPainter>
#include <memory>

namespace platform {

struct GraphicsContext::Impl {
    // Drawing with a painter that the caller keeps (a window's backing), in its current state.
    explicit Impl(QPainter& borrowed);
    // Drawing into an image with a painter of our own, device coordinates to start with.
    explicit Impl(QImage& image);

    std::unique_ptr<QPainter> ownedPainter;
    QPainter& painter;
};

} // namespace platform
