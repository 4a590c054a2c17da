#pragma once

#include <cstdint>

namespace platform {

// What a drop does with what is dragged, with the platform's bit values; a mask is their union.
using DragOperationMask = uint32_t;
namespace DragOperation {
constexpr DragOperationMask None = 0;
constexpr DragOperationMask Copy = 1;
constexpr DragOperationMask Link = 2;
constexpr DragOperationMask Generic = 4;
constexpr DragOperationMask Private = 8;
constexpr DragOperationMask Move = 16;
constexpr DragOperationMask Delete = 32;
} // namespace DragOperation

// Whether the picture of a drag that nobody took glides back to where it started.
enum class SlideBack { No, Yes };

// The operations the source offers, narrowed by the modifiers held: Option or Command (Alt or Ctrl on Linux) leave
// only copy, Control (Super) only link.
DragOperationMask narrowedByModifiers(DragOperationMask offered, uint32_t modifierFlags);

} // namespace platform
