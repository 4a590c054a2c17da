/*
 * Intersects the offer with one operation, so keys never add any: Copy | Move with Control held,
 * tested first, leaves None.
 */
#include "platform/drag/DragOperation.h"

#include "platform/event/Event.h"

namespace platform {

DragOperationMask narrowedByModifiers(DragOperationMask offered, uint32_t modifierFlags)
{
    if (modifierFlags & ModifierFlag::Control)
        return offered & DragOperation::Link;
    if (modifierFlags & (ModifierFlag::Option | ModifierFlag::Command))
        return offered & DragOperation::Copy;
    return offered;
}

} // namespace platform
