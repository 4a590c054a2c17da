/*
 * Checks a container that shows a single sound block at a time, filling it between its margins.
 * The tests set sounds directly and look at layout, replacement, undo and the choice of drags it
 * accepts.
 */
#include <gtest/gtest.h>

#include "DragTestSupport.h"
#include "blocks/BTSoundBlock.h"
#include "platform/host/offscreen/ManualRunLoop.h"

using platform::Point;
using platform::Rect;

namespace {

std::shared_ptr<BTSoundBlock> sound()
{
    return BTSoundBlock::make(
        {BTLineBlock::make(0, 1)}, {BTLineBlock::make(1, 1)}, {BTLineBlock::make(0, 0)}, 100, 44100, 64);
}

// A result container 300 × 120 in a document window.
class ResultContainerTest : public testing::Test {
protected:
    DocumentWindow desk {Point {0, 0}};
    std::shared_ptr<BTResultContainer> result = desk.addResultContainer(Rect(10, 10, 300, 120));
};

TEST_F(ResultContainerTest, ASoundStandsInBothHalvesBetweenTheMarginsAndOthersWaitBeyondTheEdge)
{
    auto first = sound();
    result->setSoundBlock(first);
    EXPECT_EQ(result->soundBlock(), first);
    EXPECT_EQ(first->position(), BTBlock::bothHalves);
    // A margin of 10 on each side: 300 - 20 = 280 wide and 120 - 20 = 100 high.
    EXPECT_EQ(first->frame(), Rect(10, 10, 280, 100));
    auto waiting = BTBlock::make();
    // It starts at x 300, right at the container's edge, and so out of sight.
    EXPECT_EQ(result->layoutRectForBlock(*waiting, first->frame()), Rect(300, 10, 50, 10));
    EXPECT_EQ(result->proposedIndexOfBlock(*waiting, Point {200, 50}), 0u);
}

TEST_F(ResultContainerTest, ASecondSoundReplacesTheFirstAndUndoBringsItBack)
{
    auto first = sound();
    auto second = sound();
    // Each call runs in a cycle of its own, so that the two replacements become separate undo
    // steps and can be taken back one by one.
    platform::RunLoop::main().performCycle([&] { result->setSoundBlock(first); });
    platform::RunLoop::main().performCycle([&] { result->setSoundBlock(second); });
    platform::RunLoop::main().performCycle([&] { result->setSoundBlock(second); });
    EXPECT_EQ(result->blocks(), (BlockList {second}));
    desk.undo().undo();
    EXPECT_EQ(result->blocks(), (BlockList {first}));
    desk.undo().undo();
    EXPECT_TRUE(result->blocks().empty());
    EXPECT_FALSE(desk.undo().canUndo()) << "the same sound again records nothing";
}

TEST_F(ResultContainerTest, OnlyDragsThatStartOnASoundAreTaken)
{
    EXPECT_TRUE(result->acceptsBlock(*sound(), Point {}));
    EXPECT_FALSE(result->acceptsBlock(*BTLineBlock::make(), Point {}));
    EXPECT_EQ(result->dragOperationForSubBlock(), 49u);
}

TEST_F(ResultContainerTest, AShrinkingSoundKeepsItsZeroWidth)
{
    platform::ManualRunLoop loop;
    auto first = sound();
    result->setSoundBlock(first);
    first->removeFromSuperviewWithAnimation(Animate::Yes);
    // No frame has passed since the removal began; laid out like a sound that stays, it would get
    // its full width back.
    EXPECT_EQ(result->layoutRectForBlock(*first, Rect()).width(), 0);
}

} // namespace
