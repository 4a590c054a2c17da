/*
 * Fills toolboxes with ready-made blocks, making a new block for each entry of two tables of
 * levels. The blocks are added in table order, so reordering the rows reorders the toolbox.
 */
#include "document/BTStockBlocks.h"

#include <utility>

#include "blocks/BTFadeBlock.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTLoopBlock.h"
#include "blocks/BTRandomBlock.h"
#include "blocks/BTSineBlock.h"
#include "containers/BTToolbox.h"

namespace {

// clang-format off
constexpr std::pair<double, double> risingLevels[] = {
    {0.0, 1.0}, {0.0, 0.75}, {0.0, 0.5}, {0.0, 0.25},
    {0.25, 1.0}, {0.25, 0.75}, {0.25, 0.5},
    {0.5, 1.0}, {0.5, 0.75},
    {0.75, 1.0},
};
// Each level serves as both ends of a line. The rising table has no pair of equal levels, so no
// line is offered twice.
constexpr double flatLevels[] = {0.0, 0.25, 0.5, 0.75, 1.0};
// clang-format on

} // namespace

void BTStockBlocks::addSineBlocks(BTToolbox& toolbox)
{
    for (auto [left, right] : risingLevels)
        toolbox.addBlock(BTSineBlock::make(left, right));
}

void BTStockBlocks::addLineBlocks(BTToolbox& toolbox)
{
    for (double level : flatLevels)
        toolbox.addBlock(BTLineBlock::make(level, level));
    for (auto [left, right] : risingLevels)
        toolbox.addBlock(BTLineBlock::make(left, right));
}

void BTStockBlocks::addOtherBlocks(BTToolbox& toolbox)
{
    toolbox.addBlock(BTRandomBlock::make());
    toolbox.addBlock(BTLoopBlock::make());
    toolbox.addBlock(BTFadeBlock::make());
}
