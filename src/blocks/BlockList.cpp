/*
 * Passes an operation on to the blocks of a list in turn, or combines what they report into a sum,
 * a frame, a picture or a text. Setting a total width starts from the current sum, and the drag
 * picture takes its size and origin from the union of the frames. The functions keep no state of
 * their own between calls.
 */
#include "blocks/BlockList.h"

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFocus.h"
#include "util/ImageDrawing.h"
#include "util/ListOperations.h"

namespace blocklist {

void setSelected(BlockList const& blocks, bool selected)
{
    util::makeObjectsPerformSelector(blocks, &BTBlock::setSelected, selected);
}

void setWidth(BlockList const& blocks, float width)
{
    // Summed before the loop, since each setWidth changes what a later sum would give. Widths 100
    // and 200 set to 150 become 50 and 100, if the minimum widths permit.
    float total = blocklist::width(blocks);
    if (total == 0)
        return; // no shares to keep
    for (auto const& block : blocks)
        block->setWidth(block->width() * width / total);
}

float width(BlockList const& blocks)
{
    return util::sumWithSelector(blocks, &BTBlock::width);
}

float finalWidth(BlockList const& blocks)
{
    float sum = 0;
    for (auto const& block : blocks)
        sum += block->animationFinalSize().width;
    return sum;
}

float minWidth(BlockList const& blocks)
{
    return util::sumWithSelector(blocks, &BTBlock::minWidth);
}

void removeFromSuperview(BlockList const& blocks)
{
    for (auto const& block : blocks)
        block->removeFromSuperview();
}

void setHidden(BlockList const& blocks, bool hidden)
{
    for (auto const& block : blocks)
        block->setHidden(hidden);
}

void setHidden(BlockList const& blocks, bool hidden, Animate animate)
{
    for (auto const& block : blocks)
        block->setHidden(hidden, animate);
}

void setPosition(BlockList const& blocks, int32_t position)
{
    for (auto const& block : blocks) {
        if (position != BTBlock::bothHalves || block->allowsDoubleSize())
            block->setPosition(position);
    }
}

void setColor(BlockList const& blocks, std::optional<platform::Color> const& color)
{
    for (auto const& block : blocks)
        block->setColor(color);
}

bool allowsDoubleSize(BlockList const& blocks)
{
    // One block that allows it is enough; setPosition then passes over those that don't.
    return util::logicalOrWithSelector(blocks, &BTBlock::allowsDoubleSize);
}

platform::Rect unionOfBlockFrames(BlockList const& blocks)
{
    platform::Rect frames;
    for (auto const& block : blocks)
        frames = frames.unionWith(block->convertRectToView(block->bounds(), nullptr));
    return frames;
}

std::shared_ptr<platform::Image> image(BlockList const& blocks)
{
    if (blocks.empty())
        return nullptr;
    if (blocks.size() == 1)
        return blocks.front()->image();
    auto frames = unionOfBlockFrames(blocks);
    auto picture = platform::Image::make(frames.size, blocks.front()->backingScaleFactor());
    platform::ImageFocus focus(*picture);
    for (auto const& block : blocks) {
        // Window coordinates less the union's corner give the place in the picture: with the union
        // starting at x 40, a block at x 100 is drawn at 60.
        auto place = block->convertRectToView(block->bounds(), nullptr).offsetBy(-frames.minX(), -frames.minY());
        util::drawInRect(focus.context(), *block->image(), place);
    }
    return picture;
}

BlockList deepCopy(BlockList const& blocks)
{
    BlockList copies;
    copies.reserve(blocks.size());
    for (auto const& block : blocks)
        copies.push_back(block->copy());
    return copies;
}

std::string description(BlockList const& blocks)
{
    std::string text = "(";
    // Text longer than the opening parenthesis means a separator is due; an empty list gives "()".
    for (auto const& block : blocks)
        text += (text.size() > 1 ? ", " : "") + block->description();
    return text + ")";
}

} // namespace blocklist
