#pragma once

#include "platform/drag/DragOperation.h"
#include "platform/geometry/Geometry.h"

namespace platform {

class Image;

// What a drag asks of the object that started it. Main thread only.
class DraggingSource {
public:
    virtual ~DraggingSource() = default;

    // What may be done with what is dragged, for a destination inside the program or outside it.
    virtual DragOperationMask draggingSourceOperationMaskForLocal(bool isLocal) const = 0;
    // Whether held modifier keys leave the offered operations as they are.
    virtual bool ignoreModifierKeysWhileDragging() const { return false; }
    // The drag has ended with the image at a point of the screen (y up), after operation (None when refused).
    virtual void draggedImage(Image const&, Point, DragOperationMask) { }
};

} // namespace platform
