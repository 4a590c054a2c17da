#pragma once

#include "animation/Animate.h"
#include "blocks/BTBlock.h"

// A block that holds a block container of its own (the container blocks). The inner container asks it for room
// instead of resizing itself, and selection and rubber-band hits look through it into the inner blocks.
class BTCanvasHost {
public:
    virtual ~BTCanvasHost() = default;
    // The inner container's blocks need this width: the block resizes itself and the inner container with it.
    virtual void setContainerWidth(float width, Animate animate) = 0;
    virtual BlockList selectedBlocks() const = 0;
    // The inner blocks hit by a rectangle in the block's own coordinates, or the block itself.
    virtual BlockList blocksInRect(platform::Rect rect) const = 0;
};
