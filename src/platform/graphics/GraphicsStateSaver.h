#pragma once

#include "platform/graphics/GraphicsContext.h"

namespace platform {

// Saves the graphics state (transform, clip, antialiasing) and restores it when it goes out of scope.
class GraphicsStateSaver {
public:
    explicit GraphicsStateSaver(GraphicsContext& context)
        : _context(context)
    {
        _context.saveGraphicsState();
    }
    ~GraphicsStateSaver() { _context.restoreGraphicsState(); }
    GraphicsStateSaver(GraphicsStateSaver const&) = delete;
    GraphicsStateSaver& operator=(GraphicsStateSaver const&) = delete;

private:
    GraphicsContext& _context;
};

} // namespace platform
