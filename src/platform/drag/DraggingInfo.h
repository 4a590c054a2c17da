#pragma once

#include <string>

#include "platform/drag/DragOperation.h"
#include "platform/geometry/Geometry.h"

namespace platform {

class DraggingSource;

// What a destination learns of the drag passing over it.
class DraggingInfo {
public:
    DraggingInfo(DraggingSource& source, Point location, DragOperationMask mask, std::string type)
        : _source(source)
        , _location(location)
        , _mask(mask)
        , _type(std::move(type))
    {
    }

    DraggingSource& draggingSource() const { return _source; }
    // The pointer in the coordinates of the destination's window.
    Point draggingLocation() const { return _location; }
    // What the source offers, narrowed by the modifier keys held.
    DragOperationMask draggingSourceOperationMask() const { return _mask; }
    std::string const& pasteboardType() const { return _type; }

private:
    DraggingSource& _source;
    Point _location;
    DragOperationMask _mask;
    std::string _type;
};

} // namespace platform
