/*
 * Checks the blocklist functions, which treat a list of blocks as one: sharing a width, summing,
 * placing in halves, finding the common frame, copying, removing, selecting and hiding. The first
 * three tests work on loose blocks, since those answers need no container. Copying, removing,
 * selecting and hiding run in a Workspace, whose container and document supply the superview, the
 * block order and the undo steps.
 */
#include <gtest/gtest.h>

#include "BlockTestSupport.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BlockList.h"

using platform::Rect;

namespace {

// Callers pass widths no smaller than minWidth, so the minimum does not interfere with the
// starting widths.
BlockList blocksOfWidths(std::vector<float> const& widths, float minWidth = 20)
{
    BlockList blocks;
    for (float w : widths) {
        auto block = BTBlock::make();
        block->setMinWidth(minWidth);
        block->setWidth(w);
        blocks.push_back(block);
    }
    return blocks;
}

std::vector<float> widthsOf(BlockList const& blocks)
{
    std::vector<float> widths;
    for (auto const& b : blocks)
        widths.push_back(b->width());
    return widths;
}

TEST(BlockListTest, SharedWidthKeepsEachBlocksShareDownToItsMinimum)
{
    // The expected widths are the old ones times total over the old sum, raised to minWidth where
    // they fall below it: 300 over 200 turns 50 into 75. With 60 over 100 the share of 30 is
    // raised to 40, so the list ends 80 wide, more than asked. A zero sum must leave zeros, not
    // the result of a division by zero.
    struct Case {
        char const* name;
        std::vector<float> widths;
        float minWidth;
        float total;
        std::vector<float> expected;
    };
    // clang-format off
    Case const cases[] = {
        {"proportional",        {50, 50, 100}, 20, 300, {75, 75, 150}},
        {"stops at minimums",   {50, 50},      40, 60,  {40, 40}},
        {"shrinks in share",    {30, 90},      10, 60,  {15, 45}},
        {"no width to share",   {0, 0},        0,  60,  {0, 0}},
        {"empty list",          {},            20, 60,  {}},
    };
    // clang-format on
    for (auto const& c : cases) {
        auto blocks = blocksOfWidths(c.widths, c.minWidth);
        blocklist::setWidth(blocks, c.total);
        EXPECT_EQ(widthsOf(blocks), c.expected) << c.name;
    }
}

TEST(BlockListTest, SumsAndAnswersOfTheWholeList)
{
    auto blocks = blocksOfWidths({50, 25.5f, 100}, 25);
    EXPECT_EQ(blocklist::width(blocks), 175.5f);
    EXPECT_EQ(blocklist::minWidth(blocks), 75);
    EXPECT_FALSE(blocklist::allowsDoubleSize(blocks));
    // One block that allows it is enough for the whole list. It joins after the sums are checked,
    // as its own width would change them.
    blocks.push_back(DoubleSizeBlock::make());
    EXPECT_TRUE(blocklist::allowsDoubleSize(blocks));
    EXPECT_EQ(blocklist::width({}), 0);
    EXPECT_FALSE(blocklist::allowsDoubleSize({}));
    EXPECT_EQ(blocklist::unionOfBlockFrames({}), Rect());
    EXPECT_TRUE(blocklist::deepCopy({}).empty());
}

TEST(BlockListTest, BothHalvesGoOnlyToBlocksThatAllowThem)
{
    auto line = BTLineBlock::make();
    auto doubleSize = DoubleSizeBlock::make();
    BlockList blocks {line, doubleSize};
    // A block that cannot take both halves is not skipped: the line block lands in the plus half.
    blocklist::setPosition(blocks, BTBlock::bothHalves);
    EXPECT_EQ(line->position(), BTBlock::plusHalf);
    EXPECT_EQ(doubleSize->position(), BTBlock::bothHalves);
    blocklist::setPosition(blocks, BTBlock::minusHalf);
    EXPECT_EQ(line->position(), BTBlock::minusHalf);
    EXPECT_EQ(doubleSize->position(), BTBlock::minusHalf);
}

TEST(BlockListTest, UnionOfFramesIsInWindowCoordinatesWhateverTheContainers)
{
    auto window = platform::Window::make(Rect(0, 0, 400, 300));
    window->setContentView(platform::View::make());
    auto left = platform::View::make(Rect(5, 5, 100, 100));
    window->contentView()->addSubview(left);
    auto first = BTBlock::make();
    auto second = BTBlock::make();
    first->setFrameOrigin(platform::Point {5, 5});
    left->addSubview(first);
    second->setFrameOrigin(platform::Point {100, 10});
    window->contentView()->addSubview(second);
    // The first block's origin adds to its container's, 5 + 5 = 10 on both axes. The second spans
    // 100 to 150 across and 10 to 60 up, hence 140 by 50.
    EXPECT_EQ(blocklist::unionOfBlockFrames({first, second}), Rect(10, 10, 140, 50));
}

TEST(BlockListTest, DeepCopyCopiesEveryBlockInOrderOutsideAnyContainer)
{
    Workspace workspace;
    auto blocks = workspace.addBlocks(2);
    // The two blocks differ in their settings, so swapped copies or values left at their defaults
    // show up below.
    blocks[0]->setWidth(70);
    blocks[0]->setFlipped(true);
    blocks[1]->setPosition(BTBlock::minusHalf);
    blocks[1]->setSelected(true);
    auto copies = blocklist::deepCopy(blocks);
    ASSERT_EQ(copies.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(copies[i], blocks[i]);
        EXPECT_EQ(copies[i]->superview(), nullptr);
        EXPECT_EQ(copies[i]->width(), blocks[i]->width());
        EXPECT_EQ(copies[i]->position(), blocks[i]->position());
        EXPECT_EQ(copies[i]->flipped(), blocks[i]->flipped());
        EXPECT_EQ(copies[i]->isSelected(), blocks[i]->isSelected());
        EXPECT_EQ(copies[i]->color(), blocks[i]->color());
    }
}

TEST(BlockListTest, RemovingAListUndoesBackIntoTheOldOrder)
{
    Workspace workspace;
    auto blocks = workspace.addBlocks(4);
    // The list names the blocks out of container order, yet a single undo must restore the old
    // order. act makes the three removals one step, and addBlocks records none.
    workspace.act([&] { blocklist::removeFromSuperview({blocks[0], blocks[2], blocks[1]}); });
    EXPECT_EQ(workspace.container->blocks(), (BlockList {blocks[3]}));
    workspace.undo().undo();
    EXPECT_EQ(workspace.container->blocks(), blocks);
}

TEST(BlockListTest, SelectionAndHidingReachEveryBlock)
{
    Workspace workspace;
    auto blocks = workspace.addBlocks(3);
    BlockList some {blocks[0], blocks[2]};
    blocklist::setSelected(some, true);
    EXPECT_EQ(workspace.container->selectedBlocks(), some);
    blocklist::setHidden(some, true);
    // The container's blocks() leaves out hidden blocks, and showing them again brings them back
    // at their old places.
    EXPECT_EQ(workspace.container->blocks(), (BlockList {blocks[1]}));
    blocklist::setHidden(some, false);
    EXPECT_EQ(workspace.container->blocks(), blocks);
}

} // namespace
