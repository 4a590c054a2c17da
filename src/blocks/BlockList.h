#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "animation/Animate.h"
#include "blocks/BTBlock.h"

namespace platform {
class Image;
}

// Operations on a list of blocks as one: each walks the list from first to last.
namespace blocklist {

void setSelected(BlockList const& blocks, bool selected);
// Each block keeps its share of the total width, and stops at its own minimum width.
void setWidth(BlockList const& blocks, float width);
// Sums in list order in single precision; 0 for an empty list.
float width(BlockList const& blocks);
// The same for the widths the blocks are heading for (their animations' final sizes).
float finalWidth(BlockList const& blocks);
float minWidth(BlockList const& blocks);
// Each block records its own removal.
void removeFromSuperview(BlockList const& blocks);
void setHidden(BlockList const& blocks, bool hidden);
void setHidden(BlockList const& blocks, bool hidden, Animate animate);
// Both halves go only to the blocks that allow double size; the others keep their position.
void setPosition(BlockList const& blocks, int32_t position);
void setColor(BlockList const& blocks, std::optional<platform::Color> const& color);
bool allowsDoubleSize(BlockList const& blocks);
// In window coordinates; the zero rectangle for an empty list.
platform::Rect unionOfBlockFrames(BlockList const& blocks);
// The blocks' pictures where they stand in the window relative to each other, later ones over earlier ones, at
// the size of the union of their frames: the drag picture. A lone block's own picture; none for no blocks.
std::shared_ptr<platform::Image> image(BlockList const& blocks);
// A copy of every block, in order, in no container.
BlockList deepCopy(BlockList const& blocks);
// "(first, second, …)" of the blocks' descriptions, for diagnostics.
std::string description(BlockList const& blocks);

} // namespace blocklist
