/*
 * Checks blocks that hold other blocks on an inner canvas, with loop and fade blocks as the
 * containers. Such a block is as wide as its left strip, its contents and its right strip
 * together, so a change inside moves what stands behind it on the outer canvas. Position,
 * selection and colour go the other way, from the container down to what it holds. Tests that need
 * neighbours or undo use a CanvasWorkspace, where the changes made in one act() come back with one
 * undo; the animated ones also step a ManualRunLoop frame by frame.
 */
#include <gtest/gtest.h>

#include "CanvasWorkspace.h"
#include "blocks/BTFadeBlock.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTLoopBlock.h"
#include "blocks/BTRandomBlock.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "util/BTBlockException.h"

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

std::shared_ptr<BTLineBlock> lineOfWidth(float width)
{
    auto line = BTLineBlock::make();
    line->setWidth(width);
    return line;
}

} // namespace

TEST(BTContainerBlockTest, ANewBlockIsAsWideAsItsStripsAndCannotBeResized)
{
    struct Case {
        std::shared_ptr<BTContainerBlock> block;
        float left, right, width;
    };
    // The width is the sum of the strips: 40 + 10 for the loop block and 45 + 20 for the fade
    // block.
    Case const cases[] = {
        {BTLoopBlock::make(), 40, 10, 50},
        {BTFadeBlock::make(), 45, 20, 65},
    };
    for (auto const& c : cases) {
        auto const& block = *c.block;
        EXPECT_EQ(block.canvasInsets().left, c.left);
        EXPECT_EQ(block.canvasInsets().right, c.right);
        EXPECT_EQ(block.frame(), Rect(0, 0, c.width, 50));
        EXPECT_EQ(block.minWidth(), c.width);
        EXPECT_FALSE(block.isResizable());
        EXPECT_EQ(block.canvas().frame(), Rect(c.left, 0, 0, 50)) << "an empty inner canvas has no width";
        EXPECT_EQ(block.canvas().cornerWidth(), 0);
        EXPECT_FALSE(block.canvas().allowsMinusValue());
    }
}

TEST(BTContainerBlockTest, ItsWidthFollowsWhatItsCanvasHoldsAndItsNeighboursMakeRoom)
{
    // The widths build on the empty loop block's 50: 50 + 60 = 110 with the first line, 110 + 80 =
    // 190 with the second, and 190 - 60 = 130 once the first is gone.
    CanvasWorkspace w;
    auto loop = w.add(BTLoopBlock::make());
    auto after = w.add(BTLineBlock::make());
    auto first = w.add(lineOfWidth(60), loop->canvas());
    EXPECT_EQ(loop->frame().width(), 110);
    EXPECT_EQ(loop->canvas().frame(), Rect(40, 0, 60, 50));
    EXPECT_EQ(first->frame().origin, (Point {0, 0}));
    auto second = w.add(lineOfWidth(80), loop->canvas());
    EXPECT_EQ(loop->frame().width(), 190);
    EXPECT_EQ(second->frame().origin.x, 60);
    EXPECT_EQ(after->frame().origin.x, 10 + 190) << "the block behind it moved along";
    EXPECT_EQ(w.canvas->frame().width(), 190 + 50 + 20);
    w.act([&] { first->removeFromSuperview(); });
    EXPECT_EQ(loop->frame().width(), 130);
    EXPECT_EQ(after->frame().origin.x, 10 + 130);
    w.undo().undo();
    EXPECT_EQ(loop->frame().width(), 190);
    // Undo has to put the same block object back in its old place, before the second one; the list
    // holds pointers, so an equal copy would not match.
    EXPECT_EQ(loop->blocks(), (BlockList {first, second}));
}

TEST(BTContainerBlockTest, ABlockGrowingInWidensTheContainerBlockWithAnimation)
{
    // Declared before the workspace, so it is destroyed after it and outlives the blocks whose
    // animations it runs.
    platform::ManualRunLoop loop;
    CanvasWorkspace w;
    auto fade = w.add(BTFadeBlock::make());
    auto after = w.add(BTLineBlock::make());
    fade->canvas().addBlock(lineOfWidth(100), 0, Animate::Yes);
    EXPECT_LT(fade->frame().width(), 165);
    loop.advanceFrames(6);
    EXPECT_GT(fade->frame().width(), 65);
    EXPECT_LT(fade->frame().width(), 165) << "on its way";
    loop.advanceFrames(15);
    EXPECT_EQ(fade->frame().width(), 165);
    EXPECT_EQ(fade->canvas().frame(), Rect(45, 0, 100, 50));
    EXPECT_EQ(after->frame().origin.x, 10 + 165);
}

// A drag's placeholder grows in this way, and the drop takes it out at once, grown or not.
TEST(BTContainerBlockTest, ABlockTakenOutWhileGrowingInLeavesTheContainerBlocksAsTheyWere)
{
    for (int frames : {0, 3, 8}) {
        platform::ManualRunLoop loop;
        CanvasWorkspace w;
        auto fade = w.add(BTFadeBlock::make());
        auto nested = w.add(BTLoopBlock::make(), fade->canvas());
        auto after = w.add(BTLineBlock::make());
        auto growing = lineOfWidth(100);
        nested->canvas().addBlock(growing, 0, Animate::Yes);
        loop.advanceFrames(frames);
        growing->removeFromSuperview();
        // Thirty more frames give any leftover step of the growth the chance to run; one that
        // still did so would widen the containers again.
        loop.advanceFrames(30);
        EXPECT_EQ(nested->frame().width(), 50) << frames << " frames";
        EXPECT_EQ(fade->frame().width(), 115) << frames << " frames";
        EXPECT_EQ(fade->canvas().frame(), Rect(45, 0, 50, 50)) << frames << " frames";
        EXPECT_EQ(after->frame().origin.x, 10 + 115) << frames << " frames";
    }
}

TEST(BTContainerBlockTest, ABlockShrinkingAwayWhileItsContentChangesComesBackAtItsNewWidth)
{
    platform::ManualRunLoop loop;
    CanvasWorkspace w;
    auto fade = w.add(BTFadeBlock::make());
    auto after = w.add(BTLineBlock::make());
    auto taken = w.add(lineOfWidth(100), fade->canvas());
    w.add(lineOfWidth(30), fade->canvas());
    fade->setHidden(true, Animate::Yes);
    loop.advanceFrames(3);
    // The contents change in the middle of the shrinking, so the width to come back to is no
    // longer the 195 the animation started from, but 65 + 30 = 95.
    taken->removeFromSuperview();
    loop.advanceFrames(30);
    EXPECT_TRUE(fade->isHidden());
    EXPECT_EQ(after->frame().origin.x, 10);
    fade->setHidden(false, Animate::Yes);
    loop.advanceFrames(30);
    EXPECT_EQ(fade->frame().width(), 95);
    EXPECT_EQ(fade->canvas().frame(), Rect(45, 0, 30, 50));
    EXPECT_EQ(after->frame().origin.x, 10 + 95);
}

TEST(BTContainerBlockTest, BothHalvesLetTheInnerCanvasTakeMinusValuesAndLeavingThemPutsItsBlocksInThePlusHalf)
{
    CanvasWorkspace w;
    auto loop = w.add(BTLoopBlock::make());
    auto inner = w.add(lineOfWidth(60), loop->canvas());
    w.act([&] { loop->setPosition(BTBlock::bothHalves); });
    // With the middle line at y 100, a block 100 high starts at y 50 and ends at y 150.
    EXPECT_EQ(loop->frame(), Rect(10, 50, 110, 100)) << "centred on the middle line";
    EXPECT_EQ(loop->canvas().frame(), Rect(40, 0, 60, 100));
    EXPECT_TRUE(loop->canvas().allowsMinusValue());
    EXPECT_EQ(inner->frame().origin, (Point {0, 50})) << "standing on the inner middle line";
    w.act([&] { inner->setPosition(BTBlock::minusHalf); });
    EXPECT_EQ(inner->frame().origin, (Point {0, 0}));
    // Leaving both halves takes the minus half away from the inner canvas, which shrinks to a
    // height of 50. The line standing in that half has to move to the plus half, although the loop
    // block itself goes to the minus half.
    w.act([&] { loop->setPosition(BTBlock::minusHalf); });
    EXPECT_EQ(loop->frame(), Rect(10, 50, 110, 50));
    EXPECT_EQ(loop->canvas().frame(), Rect(40, 0, 60, 50));
    EXPECT_FALSE(loop->canvas().allowsMinusValue());
    EXPECT_EQ(inner->position(), BTBlock::plusHalf);
    EXPECT_EQ(inner->frame().origin, (Point {0, 0}));
    // Both moves belong to the act() that repositioned the loop block, so a single undo reverses
    // them.
    w.undo().undo();
    EXPECT_EQ(loop->position(), BTBlock::bothHalves);
    EXPECT_EQ(inner->position(), BTBlock::minusHalf) << "one step brings back both";
}

TEST(BTContainerBlockTest, ANestedContainerBlockMayStandInBothHalvesOnlyWhileTheOneAroundItDoes)
{
    CanvasWorkspace w;
    auto outer = w.add(BTFadeBlock::make());
    auto nested = w.add(BTLoopBlock::make(), outer->canvas());
    EXPECT_TRUE(outer->allowsDoubleSize()) << "directly on a top-level canvas";
    EXPECT_TRUE(BTLoopBlock::make()->allowsDoubleSize()) << "in no container";
    EXPECT_FALSE(nested->allowsDoubleSize());
    EXPECT_THROW(nested->setPosition(BTBlock::bothHalves), BTBlockException);
    auto deepest = w.add(BTRandomBlock::make(), nested->canvas());
    {
        // Recording is paused while the blocks are set up, so the act() below leaves the one step
        // that undo takes back. The order counts too: a nested block can enter both halves only
        // after the one around it has done so.
        platform::UndoRegistrationPause setUp(&w.undo());
        outer->setPosition(BTBlock::bothHalves);
        EXPECT_TRUE(nested->allowsDoubleSize());
        nested->setPosition(BTBlock::bothHalves);
        EXPECT_EQ(nested->frame().height(), 100);
        deepest->setPosition(BTBlock::bothHalves);
    }
    w.act([&] { outer->setPosition(BTBlock::plusHalf); });
    EXPECT_EQ(nested->position(), BTBlock::plusHalf);
    EXPECT_EQ(deepest->position(), BTBlock::plusHalf) << "to any depth";
    // The order within the undo matters for the same reason: putting the nested block back first
    // would ask for both halves while the outer block still stands in one, which throws as above.
    w.undo().undo();
    EXPECT_EQ(outer->position(), BTBlock::bothHalves);
    EXPECT_EQ(nested->position(), BTBlock::bothHalves) << "undo takes the outer block back first, then the inner ones";
    EXPECT_EQ(deepest->position(), BTBlock::bothHalves);
    w.undo().redo();
    EXPECT_EQ(deepest->position(), BTBlock::plusHalf);
}

TEST(BTContainerBlockTest, SelectionAndColourPassDownToEveryInnerBlock)
{
    CanvasWorkspace w;
    auto outer = w.add(BTLoopBlock::make());
    auto nested = w.add(BTFadeBlock::make(), outer->canvas());
    auto a = w.add(BTLineBlock::make(), outer->canvas());
    auto b = w.add(BTLineBlock::make(), nested->canvas());
    outer->setSelected(true);
    EXPECT_TRUE(nested->isSelected() && a->isSelected() && b->isSelected());
    // The inner blocks are selected too, but the canvas lists only the container, so the contents
    // do not appear a second time beside it.
    EXPECT_EQ(w.canvas->selectedBlocks(), (BlockList {outer})) << "a selected container block counts as itself";
    outer->setSelected(false);
    EXPECT_FALSE(nested->isSelected() || a->isSelected() || b->isSelected());
    // Selecting an inner block does not select the containers around it, so the canvas has to look
    // two levels down to find it.
    b->setSelected(true);
    EXPECT_EQ(w.canvas->selectedBlocks(), (BlockList {b}));

    auto red = platform::Color::colorWithDeviceRed(1, 0, 0, 1);
    outer->setColor(red);
    EXPECT_EQ(b->color(), red);
    EXPECT_EQ(nested->canvas().blockColor(), red);
    auto later = w.add(BTLineBlock::make(), nested->canvas());
    EXPECT_EQ(later->color(), red) << "blocks that enter later take it too";
}

TEST(BTContainerBlockTest, ARubberBandHitsInnerBlocksInsideTheCanvasAndTheBlockItselfBeyondIt)
{
    CanvasWorkspace w;
    auto loop = w.add(BTLoopBlock::make()); // at (10, 75) on the canvas, its canvas at x 40 within it
    auto a = w.add(lineOfWidth(50), loop->canvas());
    auto b = w.add(lineOfWidth(50), loop->canvas());
    struct Case {
        char const* name;
        Rect rect; // in the loop block's coordinates
        BlockList expected;
    };
    // The canvas covers x 40 to 140 of the 150 wide loop block, with the first line up to x 90. A
    // band from 95 to 105 meets the second line only; one from 20 to 60 or from 135 to 145 reaches
    // into a strip and gives the loop block alone, without the inner block it also touches.
    Case const cases[] = {
        {"within the first inner block", Rect(45, 10, 10, 10), {a}},
        {"across both inner blocks", Rect(60, 10, 60, 10), {a, b}},
        {"beyond the block's top, clipped to within the canvas", Rect(95, 20, 10, 100), {b}},
        {"over the count's strip too", Rect(20, 10, 40, 10), {loop}},
        {"over the right strip", Rect(135, 10, 10, 10), {loop}},
        {"missing the block", Rect(200, 10, 10, 10), {}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(loop->blocksInRect(c.rect), c.expected) << c.name;
        EXPECT_EQ(w.canvas->blocksInRect(loop->convertRectToView(c.rect, w.canvas.get())), c.expected) << c.name;
    }
}

TEST(BTContainerBlockTest, ACopyCopiesTheInnerBlocksToAnyDepth)
{
    auto outer = BTLoopBlock::make();
    auto nested = BTFadeBlock::make();
    auto line = lineOfWidth(70);
    nested->canvas().addBlock(line);
    outer->canvas().addBlock(nested);
    outer->canvas().addBlock(BTRandomBlock::make());
    outer->setLoopCount(7);
    nested->setLeftValue(0.25);

    auto copy = std::dynamic_pointer_cast<BTLoopBlock>(outer->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->loopCount(), 7u);
    EXPECT_EQ(copy->frame().size, outer->frame().size);
    auto copied = copy->blocks();
    ASSERT_EQ(copied.size(), 2u);
    auto copiedFade = std::dynamic_pointer_cast<BTFadeBlock>(copied[0]);
    ASSERT_NE(copiedFade, nullptr);
    // The pointers must differ while the values agree: a shared inner block would change in both
    // containers at once.
    EXPECT_NE(copiedFade, nested);
    EXPECT_EQ(copiedFade->leftValue(), 0.25);
    ASSERT_EQ(copiedFade->blocks().size(), 1u);
    EXPECT_NE(copiedFade->blocks()[0], line);
    EXPECT_EQ(copiedFade->blocks()[0]->width(), 70);
    EXPECT_EQ(std::dynamic_pointer_cast<BTRandomBlock>(copied[1])->nodes(),
        std::dynamic_pointer_cast<BTRandomBlock>(outer->blocks()[1])->nodes());
    EXPECT_EQ(outer->blocks().size(), 2u) << "the source keeps its own";
}

TEST(BTContainerBlockTest, TheDescriptionListsTheInnerBlocks)
{
    auto loop = BTLoopBlock::make();
    loop->canvas().addBlock(BTLineBlock::make());
    auto text = loop->description();
    // The address differs from run to run, so only the text before it is compared; rfind with
    // position 0 matches at the very start or not at all.
    EXPECT_EQ(text.rfind("<BTLoopBlock: 0x", 0), 0u) << text;
    EXPECT_NE(text.find("width=100.000000 hidden=0 subblocks=(<BTLineBlock: "), std::string::npos) << text;
}

TEST(BTContainerBlockTest, TheStripsShowTheKindsColourAndDarkenWhenSelected)
{
    using Pixel = platform::BitmapImageRep::Pixel;
    struct Case {
        std::shared_ptr<BTContainerBlock> block;
        Pixel strip;
    };
    Case const cases[] = {
        {BTLoopBlock::make(), Pixel {255, 128, 0, 255}},
        {BTFadeBlock::make(), Pixel {0, 128, 204, 255}},
    };
    for (auto const& c : cases) {
        c.block->canvas().addBlock(lineOfWidth(100));
        // Two from the right edge lies in the right strip, clear of the black frame line: x 148 in
        // the 150 wide loop block and 163 in the 165 wide fade block.
        float right = c.block->frame().width() - 2;
        auto plain = drawnView(*c.block);
        EXPECT_EQ(pixelAt(*plain, 2, 25), c.strip);
        EXPECT_EQ(pixelAt(*plain, int(right), 25), c.strip);
        EXPECT_EQ(pixelAt(*plain, 0, 25), (Pixel {0, 0, 0, 255})) << "framed in black";
        c.block->setSelected(true);
        auto selected = drawnView(*c.block);
        auto darkened = pixelAt(*selected, 2, 25);
        EXPECT_LT(darkened.red + darkened.green + darkened.blue, c.strip.red + c.strip.green + c.strip.blue);
    }
}
