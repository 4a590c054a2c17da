#include "containers/BTDummyBlock.h"

#include <algorithm>

#include "blocks/BlockList.h"

namespace {

// Blocks of mixed positions are shown each in its own half, so the placeholder spans both.
bool needsBothHalves(BlockList const& blocks)
{
    auto mixed = std::adjacent_find(
        blocks.begin(), blocks.end(), [](auto const& a, auto const& b) { return a->position() != b->position(); });
    return blocklist::allowsDoubleSize(blocks) || mixed != blocks.end();
}

} // namespace

BTDummyBlock::BTDummyBlock(BlockList blocks)
    : _blocks(std::move(blocks))
{
    setWidth(blocklist::width(_blocks));
    setAllowsDoubleSize(needsBothHalves(_blocks));
    setPosition(_allowsDoubleSize ? bothHalves : plusHalf);
}
