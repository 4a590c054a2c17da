/*
 * Checks how blocks glide, resize, hide and leave with animation, in a row container whose blocks
 * close up and make room. A block under way has two states: its frame of the moment and the end
 * state read through animationEndOrigin() and its relatives, and its neighbours head for places
 * that suit the latter. Changes made during an animation go into that end state, while taking the
 * block out of its container applies the end state at once. The tests start a change, advance the
 * loop some frames to look at the middle, and call finish() to look at the end.
 */
#include <gtest/gtest.h>

#include "BlockTestSupport.h"
#include "animation/BTAnimator.h"
#include "animation/BTViewAnimation.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/notify/NotificationCenter.h"

using platform::Point;
using platform::Size;

namespace {

// Hidden at once, then shown with animation: the block grows from width 0.
void growIn(BTBlock& block)
{
    // Needs a block at rest: in one under way this hide would join the animation and wait for its
    // end.
    block.setHidden(true);
    block.setHidden(false, Animate::Yes);
}

// Starts with three blocks, each 50 wide, in a row that begins at corner(), so they stand at
// corner(), corner() + 50 and corner() + 100.
class BlockAnimationTest : public testing::Test {
protected:
    void SetUp() override { blocks = workspace.addBlocks(3); }
    // Longer than any animation: the first tick starts it, 0.2 s later it ends.
    void finish() { loop.advanceFrames(15); }
    // The x of the first block. The row keeps the same width free at its other end, hence the 2 *
    // corner() in the container widths below.
    float corner() const { return workspace.container->cornerWidth(); }

    platform::ManualRunLoop loop;
    Workspace workspace;
    BlockList blocks;
};

TEST_F(BlockAnimationTest, AMoveGlidesWithAnimationAndIsThereAtOnceWithout)
{
    auto block = blocks[0];
    block->setFrameOrigin(Point {100, 0}, Animate::Yes);
    // The loop hasn't moved yet, so the frame is still the old one and only the end state knows
    // the new origin.
    EXPECT_EQ(block->frame().origin.x, corner());
    EXPECT_TRUE(block->inAnimation());
    EXPECT_EQ(block->animationEndOrigin(), (Point {100, 0}));
    finish();
    EXPECT_EQ(block->frame().origin, (Point {100, 0}));
    EXPECT_FALSE(block->inAnimation());
    // The same call as below in the retargeting test, but the block is at rest here, so it takes
    // effect at once.
    block->setFrameOrigin(Point {300, 0}, Animate::No);
    EXPECT_EQ(block->frame().origin, (Point {300, 0}));
}

TEST_F(BlockAnimationTest, AMoveWithoutAnimationRetargetsAGlidingBlock)
{
    auto block = blocks[0];
    block->setFrameOrigin(Point {100, 0}, Animate::Yes);
    // The first step and three more: 0.05 s, a quarter of the time.
    loop.advanceFrames(4);
    float x = block->frame().origin.x;
    block->setFrameOrigin(Point {200, 0}, Animate::No);
    EXPECT_EQ(block->frame().origin.x, x) << "not put there at once";
    // Nine frames in all, fewer than the fourteen an animation takes, so the block must still be
    // somewhere between x and 200.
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
    // The block shrinks to width 0 on the way but is given its full size back when it is taken
    // out, so it doesn't leave with no width.
    EXPECT_EQ(block->animationEndSize(), (Size {0, 50}));
    EXPECT_EQ(block->animationFinalSize(), (Size {50, 50}));
    EXPECT_TRUE(block->animationRemovedAtEnd());
    EXPECT_EQ(blocks[2]->animationEndOrigin().x, corner() + 50) << "its neighbour closes up";
    finish();
    EXPECT_EQ(block->superview(), nullptr);
    EXPECT_EQ(block->frame().size, (Size {50, 50}));
    EXPECT_EQ(workspace.container->blocks(), (BlockList {blocks[0], blocks[2]}));
    EXPECT_EQ(blocks[2]->frame().origin.x, corner() + 50);
    // Asked after the end, so it covers both the start of the shrinking and the removal itself:
    // together they announce one change and record no undo.
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(workspace.undo().canUndo());
}

TEST_F(BlockAnimationTest, ABlockAtRestOutsideAnySuperviewCountsAsRemoved)
{
    auto loose = BTBlock::make();
    // With no animation to ask, the answer comes from where the block stands now: it has no
    // superview, while blocks[0] is in the container.
    EXPECT_TRUE(loose->animationRemovedAtEnd());
    EXPECT_FALSE(blocks[0]->animationRemovedAtEnd());
}

TEST_F(BlockAnimationTest, AnimatedRemovalOrResizeOfABlockInNoContainerDoesNothing)
{
    auto plain = platform::View::make();
    auto block = BTBlock::make();
    plain->addSubview(block);
    // The superview is a plain view, not a container, so there is no row to animate in. The calls
    // must not fall back to removing or resizing at once either.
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
    // The block is already heading for hidden. Neither the repeated animated hide nor the plain
    // one may start anew, and the plain one may not cut the shrinking short.
    block->setHidden(true, Animate::Yes);
    block->setHidden(true);
    EXPECT_EQ(block->currentAnimation(), animation) << "nothing new starts";
    // A block that ends hidden takes up no room, so its neighbour heads for the place at the start
    // of the row.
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
    // A hide without animation closes the row at once, so the growth below starts with the
    // neighbour at the first place.
    EXPECT_EQ(blocks[1]->frame().origin.x, corner());
    block->setHidden(false, Animate::Yes);
    EXPECT_FALSE(block->isHidden());
    EXPECT_EQ(block->width(), 0);
    EXPECT_EQ(blocks[1]->animationEndOrigin().x, corner() + 50) << "its neighbour makes room";
    // The first step and six more: 0.1 s, about half the width.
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
    // Four steps past time 0, a third of the way, so the block is about 33 wide when it is shown
    // again.
    loop.advanceFrames(5);
    // The hide still pending has to be withdrawn, or the end of the animation would hide the block
    // after all.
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
    // Asked for without animation, yet it waits: hiding now would make a gliding block vanish on
    // its way.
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
    // The first block is now 80 wide and the second 50, so the third begins 130 after the corner.
    EXPECT_EQ(blocks[2]->frame().origin.x, corner() + 130);
    // The three widths, 80 + 50 + 50, give 180.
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
        {"growing in", growIn},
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
        // The height has to go into the animation's end state as well, or the animation would
        // bring back the height from before at its end.
        block->setPosition(BTBlock::bothHalves);
        EXPECT_EQ(block->animationEndSize().height, 100) << c.name;
        finish();
        EXPECT_EQ(block->frame().size.height, 100) << c.name << ": as high as both halves";
        // The second round goes the other way, from 100 down to 50, so a height that could only
        // grow would be noticed.
        c.start(*block);
        loop.advanceFrames(4);
        block->setPosition(BTBlock::minusHalf);
        finish();
        EXPECT_EQ(block->frame().size.height, 50) << c.name << ": as high as one half";
        // Leaves the container with its three own blocks for the next case.
        block->removeFromSuperview();
    }
}

// A block that leaves its root container takes the end of its animation with it at once: nothing moves it once it
// is out, and where it goes next it stands as it would have at the end.
TEST_F(BlockAnimationTest, ABlockRemovedDuringAnAnimationLeavesWithItsEndState)
{
    struct Case {
        char const* name;
        void (*start)(BTBlock&);
        Size sizeOut;
        bool hiddenOut;
    };
    Case const cases[] = {
        {"shrinking to hidden", [](BTBlock& b) { b.setHidden(true, Animate::Yes); }, Size {50, 50}, true},
        {"growing in", growIn, Size {50, 50}, false},
        {"widening",
            [](BTBlock& b) {
                b.setFrameSize(Size {80, 50}, Animate::Yes);
            },
            Size {80, 50}, false},
    };
    for (auto const& c : cases) {
        auto block = BTBlock::make();
        // Put at index 1, among the fixture's blocks, so that its removal must leave those three
        // in their old order.
        workspace.container->addBlock(block, 1);
        c.start(*block);
        loop.advanceFrames(4);
        // Only a quarter of the way has been done. The widening block is about 57.5 wide here and
        // must have its 80 in the next line, not later.
        block->removeFromSuperview();
        EXPECT_EQ(block->frame().size, c.sizeOut) << c.name;
        EXPECT_EQ(block->isHidden(), c.hiddenOut) << c.name;
        auto frame = block->frame();
        finish();
        EXPECT_EQ(block->frame(), frame) << c.name << ": nothing moves it outside a container";
        EXPECT_EQ(block->isHidden(), c.hiddenOut) << c.name;
        EXPECT_EQ(workspace.container->blocks(), blocks) << c.name;
        block->setHidden(false);
    }
}

// The drop of a fast drag: the dragged block is still shrinking out of its container when it is taken out, shown and
// put into another one.
TEST_F(BlockAnimationTest, ABlockMovedWhileShrinkingToHiddenStandsVisibleInItsNewContainer)
{
    auto other = RowContainer::make(platform::Rect(0, 300, 20, 60));
    workspace.window->contentView()->addSubview(other);
    auto block = blocks[1];
    block->setHidden(true, Animate::Yes);
    loop.advanceFrames(3);
    workspace.act([&] {
        // The removal applies the end state, which is hidden, so the block has to be shown after
        // it. Shown first, it would no longer be shrinking when it is taken out.
        block->removeFromSuperview();
        block->setHidden(false);
        other->addBlock(block, 0);
    });
    // Gives an animation left over from the old container time to end; it would hide the block
    // again here.
    finish();
    EXPECT_FALSE(block->isHidden());
    EXPECT_EQ(other->blocks(), (BlockList {block}));
    EXPECT_EQ(block->frame(), platform::Rect(corner(), 0, 50, 50));
    EXPECT_EQ(other->frame().size.width, 50 + 2 * corner());
    // One undo takes back the removal and the insertion together, since both were made in one act.
    workspace.undo().undo();
    EXPECT_EQ(workspace.container->blocks(), blocks);
    EXPECT_TRUE(other->blocks().empty());
}

// The blocks inside a container block animate on the animator of the outermost container; they stop with it.
TEST_F(BlockAnimationTest, TheBlocksInsideARemovedBlockStopToo)
{
    auto host = DoubleSizeBlock::make();
    auto inner = RowContainer::make(platform::Rect(0, 0, 0, 50));
    host->addSubview(inner);
    auto innerBlock = BTBlock::make();
    inner->addBlock(innerBlock);
    workspace.container->addBlock(host);
    innerBlock->setFrameSize(Size {90, 50}, Animate::Yes);
    ASSERT_TRUE(innerBlock->inAnimation());
    loop.advanceFrames(4);
    // The host is taken out, not the block that is moving, so the removal has to end the
    // animations of everything inside it too.
    host->removeFromSuperview();
    EXPECT_EQ(innerBlock->width(), 90) << "at its end at once";
    auto frame = innerBlock->frame();
    finish();
    EXPECT_EQ(innerBlock->frame(), frame);
}

// In an animation the minimum is held against the width the block is heading for, not the width of the moment.
TEST_F(BlockAnimationTest, AMinimumRaisedDuringAnAnimationGoesByTheWidthTheBlockEndsWith)
{
    struct Case {
        char const* name;
        void (*start)(BTBlock&);
        float minWidth;
        float widthAtEnd;
    };
    Case const cases[] = {
        {"growing in to 50, below the minimum now", growIn, 30, 50},
        {"narrowing from 80 to 50, above the minimum now",
            [](BTBlock& b) {
                // Calls the View method directly, past the block's own, so that the block is 80
                // wide at once and has a width to narrow from.
                b.View::setFrameSize(Size {80, 50});
                b.setFrameSize(Size {50, 50}, Animate::Yes);
            },
            70, 70},
    };
    for (auto const& c : cases) {
        auto block = BTBlock::make();
        workspace.container->addBlock(block);
        c.start(*block);
        // A quarter of the way, growing in is at 12.5, below the minimum of 30, but ends at 50,
        // which is enough. Narrowing is at 72.5, above 70, but would end at 50, so its end has to
        // be raised to 70.
        loop.advanceFrames(4);
        block->setMinWidth(c.minWidth);
        finish();
        EXPECT_EQ(block->width(), c.widthAtEnd) << c.name;
        block->removeFromSuperview();
    }
}

} // namespace
