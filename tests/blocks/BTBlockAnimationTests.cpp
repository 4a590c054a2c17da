#include <gtest/gtest.h>

#include "BlockTestSupport.h"
#include "animation/BTAnimator.h"
#include "animation/BTViewAnimation.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/notify/NotificationCenter.h"

using platform::Point;
using platform::Size;

namespace {

class BlockAnimationTest : public testing::Test {
protected:
    void SetUp() override { blocks = workspace.addBlocks(3); }
    // Longer than any animation: the first tick starts it, 0.2 s later it ends.
    void finish() { loop.advanceFrames(15); }
    float corner() const { return workspace.container->cornerWidth(); }

    platform::ManualRunLoop loop;
    Workspace workspace;
    BlockList blocks;
};

TEST_F(BlockAnimationTest, AMoveGlidesWithAnimationAndIsThereAtOnceWithout)
{
    auto block = blocks[0];
    block->setFrameOrigin(Point {100, 0}, Animate::Yes);
    EXPECT_EQ(block->frame().origin.x, corner());
    EXPECT_TRUE(block->inAnimation());
    EXPECT_EQ(block->animationEndOrigin(), (Point {100, 0}));
    finish();
    EXPECT_EQ(block->frame().origin, (Point {100, 0}));
    EXPECT_FALSE(block->inAnimation());
    block->setFrameOrigin(Point {300, 0}, Animate::No);
    EXPECT_EQ(block->frame().origin, (Point {300, 0}));
}

TEST_F(BlockAnimationTest, AMoveWithoutAnimationRetargetsAGlidingBlock)
{
    auto block = blocks[0];
    block->setFrameOrigin(Point {100, 0}, Animate::Yes);
    loop.advanceFrames(4);
    float x = block->frame().origin.x;
    block->setFrameOrigin(Point {200, 0}, Animate::No);
    EXPECT_EQ(block->frame().origin.x, x) << "not put there at once";
    loop.advanceFrames(5);
    EXPECT_GT(block->frame().origin.x, x);
    EXPECT_LT(block->frame().origin.x, 200);
    finish();
    EXPECT_EQ(block->frame().origin, (Point {200, 0}));
}

TEST_F(BlockAnimationTest, ABlockShrinkingAwayLeavesWithItsSizeAndRecordsNothing)
{
    auto block = blocks[1];
    int notifications = 0;
    auto observation
        = platform::NotificationCenter::defaultCenter().addObserver(BTBlockContainer::blockCountDidChangeNotification,
            workspace.container.get(), [&](auto const&) { ++notifications; });
    workspace.act([&] { block->removeFromSuperviewWithAnimation(Animate::Yes); });
    EXPECT_EQ(block->animationEndSize(), (Size {0, 50}));
    EXPECT_EQ(block->animationFinalSize(), (Size {50, 50}));
    EXPECT_TRUE(block->animationRemovedAtEnd());
    EXPECT_EQ(blocks[2]->animationEndOrigin().x, corner() + 50) << "its neighbour closes up";
    finish();
    EXPECT_EQ(block->superview(), nullptr);
    EXPECT_EQ(block->frame().size, (Size {50, 50}));
    EXPECT_EQ(workspace.container->blocks(), (BlockList {blocks[0], blocks[2]}));
    EXPECT_EQ(blocks[2]->frame().origin.x, corner() + 50);
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(workspace.undo().canUndo());
}

TEST_F(BlockAnimationTest, ABlockAtRestOutsideAnySuperviewCountsAsRemoved)
{
    auto loose = BTBlock::make();
    EXPECT_TRUE(loose->animationRemovedAtEnd());
    EXPECT_FALSE(blocks[0]->animationRemovedAtEnd());
}

TEST_F(BlockAnimationTest, AnimatedRemovalOrResizeOfABlockInNoContainerDoesNothing)
{
    auto plain = platform::View::make();
    auto block = BTBlock::make();
    plain->addSubview(block);
    block->removeFromSuperviewWithAnimation(Animate::Yes);
    block->setFrameSize(Size {80, 50}, Animate::Yes);
    EXPECT_EQ(block->superview(), plain.get());
    EXPECT_EQ(block->width(), 50);
}

TEST_F(BlockAnimationTest, HidingWithAnimationShrinksOnceAndKeepsTheWidth)
{
    auto block = blocks[0];
    block->setHidden(true, Animate::Yes);
    auto animation = block->currentAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(block->isHidden());
    block->setHidden(true, Animate::Yes);
    block->setHidden(true);
    EXPECT_EQ(block->currentAnimation(), animation) << "nothing new starts";
    EXPECT_EQ(blocks[1]->animationEndOrigin().x, corner());
    finish();
    EXPECT_TRUE(block->isHidden());
    EXPECT_EQ(block->width(), 50);
    EXPECT_EQ(blocks[1]->frame().origin.x, corner());
    block->setHidden(true, Animate::Yes);
    EXPECT_FALSE(block->inAnimation()) << "already hidden";
}

TEST_F(BlockAnimationTest, AHiddenBlockShownWithAnimationGrowsFromNothing)
{
    auto block = blocks[0];
    block->setHidden(true);
    EXPECT_EQ(blocks[1]->frame().origin.x, corner());
    block->setHidden(false, Animate::Yes);
    EXPECT_FALSE(block->isHidden());
    EXPECT_EQ(block->width(), 0);
    EXPECT_EQ(blocks[1]->animationEndOrigin().x, corner() + 50) << "its neighbour makes room";
    loop.advanceFrames(7);
    EXPECT_GT(block->width(), 0);
    EXPECT_LT(block->width(), 50);
    finish();
    EXPECT_EQ(block->width(), 50);
    EXPECT_FALSE(block->isHidden());
    EXPECT_EQ(blocks[1]->frame().origin.x, corner() + 50);
}

TEST_F(BlockAnimationTest, ABlockShownAgainWhileShrinkingToHiddenEndsVisibleAtItsSize)
{
    auto block = blocks[0];
    block->setHidden(true, Animate::Yes);
    loop.advanceFrames(5);
    block->setHidden(false, Animate::Yes);
    finish();
    EXPECT_FALSE(block->isHidden());
    EXPECT_EQ(block->frame().size, (Size {50, 50}));
    EXPECT_EQ(blocks[1]->frame().origin.x, corner() + 50);
}

TEST_F(BlockAnimationTest, HidingABlockInAnAnimationJoinsIt)
{
    auto block = blocks[2];
    block->setFrameOrigin(Point {400, 0}, Animate::Yes);
    block->setHidden(true);
    EXPECT_FALSE(block->isHidden());
    EXPECT_TRUE(block->animationHiddenStateAtEnd());
    finish();
    EXPECT_TRUE(block->isHidden());
    EXPECT_EQ(block->frame().size, (Size {50, 50}));
}

TEST_F(BlockAnimationTest, AResizeWithAnimationMovesTheNeighbours)
{
    blocks[0]->setFrameSize(Size {80, 50}, Animate::Yes);
    EXPECT_EQ(blocks[0]->width(), 50);
    EXPECT_EQ(blocks[1]->animationEndOrigin().x, corner() + 80);
    finish();
    EXPECT_EQ(blocks[0]->width(), 80);
    EXPECT_EQ(blocks[2]->frame().origin.x, corner() + 130);
    EXPECT_EQ(workspace.container->frame().size.width, 180 + 2 * corner()) << "the container grew with them";
}

TEST_F(BlockAnimationTest, APositionTakenDuringAnAnimationKeepsItsHeightAtTheEnd)
{
    struct Case {
        char const* name;
        void (*start)(BTBlock&);
    };
    Case const cases[] = {
        {"gliding",
            [](BTBlock& b) {
                b.setFrameOrigin(Point {300, 0}, Animate::Yes);
            }},
        {"growing in",
            [](BTBlock& b) {
                b.setHidden(true);
                b.setHidden(false, Animate::Yes);
            }},
        {"widening",
            [](BTBlock& b) {
                b.setFrameSize(Size {80, 50}, Animate::Yes);
            }},
    };
    for (auto const& c : cases) {
        auto block = DoubleSizeBlock::make();
        workspace.container->addBlock(block);
        c.start(*block);
        loop.advanceFrames(4);
        block->setPosition(BTBlock::bothHalves);
        EXPECT_EQ(block->animationEndSize().height, 100) << c.name;
        finish();
        EXPECT_EQ(block->frame().size.height, 100) << c.name << ": as high as both halves";
        c.start(*block);
        loop.advanceFrames(4);
        block->setPosition(BTBlock::minusHalf);
        finish();
        EXPECT_EQ(block->frame().size.height, 50) << c.name << ": as high as one half";
        block->removeFromSuperview();
    }
}

} // namespace
