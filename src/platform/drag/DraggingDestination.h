#pragma once

#include "platform/drag/DragOperation.h"

namespace platform {

class DraggingInfo;
class DraggingSource;

// A view that takes drops: registered for a pasteboard type (View::registerForDraggedTypes), it hears of the drags
// of that type that pass over it. Main thread only.
//
// Entered, then updated while the pointer moves (and periodically while it rests, if wanted), then either exited or,
// on release over it with an operation, prepare, perform and conclude. A destination that answered no operation
// at the release hears exited instead.
class DraggingDestination {
public:
    virtual ~DraggingDestination() = default;

    virtual DragOperationMask draggingEntered(DraggingInfo const&) { return DragOperation::None; }
    virtual DragOperationMask draggingUpdated(DraggingInfo const&) { return DragOperation::None; }
    virtual void draggingExited(DraggingInfo const&) { }
    virtual bool prepareForDragOperation(DraggingInfo const&) { return true; }
    virtual bool performDragOperation(DraggingInfo const&) { return false; }
    virtual void concludeDragOperation(DraggingInfo const&) { }
    virtual bool wantsPeriodicDraggingUpdates() const { return true; }
    // Whether drags started by source reach this destination at all; when not, they go to the nearest destination
    // around it, as if it were not registered (a view never takes what it is part of).
    virtual bool takesDragsFromSource(DraggingSource const&) const { return true; }
};

} // namespace platform
