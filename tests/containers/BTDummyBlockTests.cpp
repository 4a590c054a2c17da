/*
 * Checks the placeholder that stands in for dragged blocks, first by itself and then inside a row
 * container. The first tests build one from a list of blocks, draw it offscreen and probe single
 * pixels, so both its size and its silhouette are pinned down. The fixture's tests hand
 * placeholders to a container through setDummy and read back the order, the frames and the index
 * that the container reports. Where animation matters, a manual run loop advances the frames, and
 * the checks fall at the start of an animation, in its middle or after its end. A table for the
 * static index helper closes the set.
 */
#include <gtest/gtest.h>

#include "../blocks/BlockTestSupport.h"
#include "animation/BTAnimator.h"
#include "containers/BTDummyBlock.h"
#include "platform/host/offscreen/ManualRunLoop.h"

using platform::Point;
using platform::Rect;
using Pixel = platform::BitmapImageRep::Pixel;

namespace {

Pixel const grey {217, 217, 217, 255};
Pixel const none {};

// A block across both halves is a class of its own, so bothHalves picks DoubleSizeBlock, and the
// position is set on the other kind alone.
std::shared_ptr<BTBlock> blockAt(int32_t position, float width)
{
    auto block = position == BTBlock::bothHalves ? std::shared_ptr<BTBlock>(DoubleSizeBlock::make()) : BTBlock::make();
    block->setWidth(width);
    if (position != BTBlock::bothHalves)
        block->setPosition(position);
    return block;
}

struct Probe {
    Point at;
    Pixel expected;
};

// Draws the placeholder once and reads all probes from that picture. Coordinates are cut to whole
// pixels, so x 79 reads the last column of a placeholder 80 wide.
void expectPixels(BTDummyBlock& dummy, std::vector<Probe> const& probes, char const* name)
{
    auto drawn = drawnView(dummy);
    for (auto const& p : probes)
        EXPECT_EQ(pixelAt(*drawn, int(p.at.x), int(p.at.y)), p.expected) << name << " at " << p.at.x << ", " << p.at.y;
}

TEST(BTDummyBlockTest, InOneHalfItFillsItsBounds)
{
    auto dummy = BTDummyBlock::make({blockAt(BTBlock::minusHalf, 50), blockAt(BTBlock::minusHalf, 30)});
    EXPECT_EQ(dummy->frame().size, (platform::Size {80, 50}));
    // The two corner probes are the outermost pixels of 80 × 50, so a margin left blank on either
    // side would fail.
    expectPixels(*dummy, {{{0, 0}, grey}, {{79, 49}, grey}, {{40, 25}, grey}}, "one half");
}

// Blocks in the plus half, the minus half and across both: each shows in its own part, at its share of the width.
TEST(BTDummyBlockTest, AcrossBothHalvesItShowsTheSilhouetteOfItsBlocks)
{
    // The widths 50, 50 and 100 add up to 200, so the blocks take the columns 0 to 50, 50 to 100
    // and 100 to 200. The probes at x 25, 75 and 150 are their middles; y 75 lies in the plus
    // half, y 25 in the minus half.
    auto dummy = BTDummyBlock::make(
        {blockAt(BTBlock::plusHalf, 50), blockAt(BTBlock::minusHalf, 50), blockAt(BTBlock::bothHalves, 100)});
    ASSERT_EQ(dummy->frame().size, (platform::Size {200, 100}));
    // clang-format off
    expectPixels(*dummy, {
        {{25, 75}, grey}, {{25, 25}, none},
        {{75, 25}, grey}, {{75, 75}, none},
        {{150, 5}, grey}, {{150, 95}, grey},
    }, "full width");
    dummy->setWidthWithoutMinValueCheck(100); // half way through an animation
    // At half the width the shares halve too, to 0 to 25, 25 to 50 and 50 to 100. The former
    // middle at 150 now lies outside the placeholder and must be blank.
    expectPixels(*dummy, {
        {{12, 75}, grey}, {{12, 25}, none},
        {{37, 25}, grey}, {{37, 75}, none},
        {{75, 5}, grey}, {{75, 95}, grey}, {{150, 50}, none},
    }, "half width");
    // clang-format on
    dummy->setWidthWithoutMinValueCheck(0);
    drawnView(*dummy); // nothing to share out, and no division by zero
}

// Dragged blocks that grow back into view (a drag that turns from a move into a copy) are about to be as wide as
// before: the placeholder made for them meanwhile takes that width and shows each block at its share of it.
TEST(BTDummyBlockTest, ItTakesTheWidthsItsBlocksAreHeadingFor)
{
    // Declared before the workspace, so it is destroyed after it and outlives the blocks being
    // animated.
    platform::ManualRunLoop loop;
    Workspace workspace;
    auto growing = blockAt(BTBlock::plusHalf, 60);
    auto steady = blockAt(BTBlock::minusHalf, 40);
    workspace.container->addBlock(growing);
    workspace.container->addBlock(steady);
    // Hiding at once and then showing with animation leaves the block at width 0 with 60 still
    // ahead of it.
    growing->setHidden(true);
    growing->setHidden(false, Animate::Yes);
    ASSERT_EQ(growing->width(), 0);

    auto atOnce = BTDummyBlock::make({growing, steady});
    // 60 + 40 from the final widths; the widths of this moment would give 0 + 40. The probes
    // follow the same shares: 30 is the middle of 0 to 60, and 80 the middle of 60 to 100.
    EXPECT_EQ(atOnce->width(), 100);
    // clang-format off
    expectPixels(*atOnce, {
        {{30, 75}, grey}, {{30, 25}, none},
        {{80, 25}, grey}, {{80, 75}, none},
    }, "at the start of the growth");
    // clang-format on

    loop.advanceFrames(4);
    // Both bounds are needed: they prove that the growth is under way, so the 100 below cannot
    // come from an animation that has already ended.
    ASSERT_GT(growing->width(), 0);
    ASSERT_LT(growing->width(), 60);
    EXPECT_EQ(BTDummyBlock::make({growing, steady})->width(), 100) << "half way";
}

class PlaceholderTest : public testing::Test {
protected:
    RowContainer& container() { return *workspace.container; }
    float corner() { return container().cornerWidth(); }
    std::shared_ptr<BTDummyBlock> dummyFor(float width)
    {
        return BTDummyBlock::make({blockAt(BTBlock::plusHalf, width)});
    }

    // Must stand before blocks, whose initializer calls it: members are initialized in the order
    // of their declaration.
    Workspace workspace;
    BlockList blocks = workspace.addBlocks(3);
};

TEST_F(PlaceholderTest, ReplacingThePlaceholderAtOnceCountsTheIndexWithoutTheOldOne)
{
    auto first = dummyFor(30);
    container().setDummy(first, 1, Animate::No);
    EXPECT_EQ(container().blocks(), (BlockList {blocks[0], first, blocks[1], blocks[2]}));
    EXPECT_EQ(container().dummyBlock(), first);
    // Block 0 is 50 wide and the placeholder 30, so block 1 starts 80 behind the corner.
    EXPECT_EQ(blocks[1]->frame().origin.x, corner() + 80) << "laid out at once";

    auto second = dummyFor(40);
    // Index 3 is read in the row that still holds the old placeholder: block 0, first, block 1,
    // block 2. It means the place before block 2, which is index 2 once first is out.
    container().setDummy(second, 3, Animate::No);
    EXPECT_EQ(container().blocks(), (BlockList {blocks[0], blocks[1], second, blocks[2]}));
    EXPECT_EQ(first->superview(), nullptr);

    container().setDummy(nullptr, 0, Animate::No);
    EXPECT_EQ(container().blocks(), blocks);
    EXPECT_EQ(container().dummyBlock(), nullptr);
}

TEST_F(PlaceholderTest, APlaceholderThatLeftIsLetGoAndRecordsNothingThatBringsItBack)
{
    // A weak pointer, so that the test itself does not keep the placeholder alive. The only strong
    // one here ends with the lambda; whatever is left after that belongs to the container, the
    // document or an undo action.
    std::weak_ptr<BTDummyBlock> gone;
    workspace.act([&] {
        auto dummy = dummyFor(30);
        gone = dummy;
        container().setDummy(dummy, 1, Animate::No);
        container().setDummy(nullptr, 0, Animate::No);
    });
    EXPECT_TRUE(gone.expired()) << "neither the document nor an undo action keeps it";
    // The test leaves open whether the act recorded a step. If there is one, undoing it must leave
    // the row as it is.
    if (workspace.undo().canUndo())
        workspace.undo().undo();
    EXPECT_EQ(container().blocks(), blocks);
}

TEST_F(PlaceholderTest, ItAnimatesOnlyWhereSomethingElseMoves)
{
    // The inner container is empty, so its index 0 is its end as well. It still has to animate,
    // because the block around it changes its width.
    auto host = DoubleSizeBlock::make();
    auto inner = RowContainer::make();
    host->addSubview(inner);
    struct Case {
        char const* name;
        BTBlockContainer& container;
        uint32_t index;
        bool animates;
    };
    // With three blocks in the row, index 2 has block 2 to push aside, while 3 and 7 have nothing
    // behind them.
    Case const cases[] = {
        {"blocks at and behind the index", container(), 2, true},
        {"at the end of a top-level container", container(), 3, false},
        {"past the end", container(), 7, false},
        {"inside a block, which changes its width", *inner, 0, true},
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.container.needsToAnimateDummyAtIndex(c.index), c.animates) << c.name;

    platform::ManualRunLoop loop;
    blocks[0]->setWidth(60); // no animation: the width changes at once
    // Index 3 gave false in the table. Hiding block 2 sets the container's animator running, and
    // the same index now gives true.
    blocks[2]->setHidden(true, Animate::Yes);
    EXPECT_TRUE(container().needsToAnimateDummyAtIndex(3)) << "while the container's animator runs";
}

TEST_F(PlaceholderTest, AnAnimatedReplacementShrinksTheOldOneWhileTheNewOneGrows)
{
    platform::ManualRunLoop loop;
    auto first = dummyFor(30);
    container().setDummy(first, 1, Animate::Yes);
    EXPECT_EQ(first->frame().width(), 0) << "it grows into its place";
    loop.advanceFrames(15);
    EXPECT_EQ(first->frame().width(), 30);
    EXPECT_EQ(blocks[1]->frame().origin.x, corner() + 80);

    auto second = dummyFor(40);
    // As without animation, index 3 still counts the old placeholder. At the end the row is 50 +
    // 50 + 40 + 50, which puts the new one at 100 and block 2 at 140 behind the corner.
    container().setDummy(second, 3, Animate::Yes);
    EXPECT_EQ(first->superview(), &container()) << "still shrinking";
    EXPECT_EQ(container().dummyBlock(), second);
    loop.advanceFrames(15);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(container().blocks(), (BlockList {blocks[0], blocks[1], second, blocks[2]}));
    EXPECT_EQ(second->frame(), Rect(corner() + 100, 0, 40, 50));
    EXPECT_EQ(blocks[2]->frame().origin.x, corner() + 140);
}

TEST_F(PlaceholderTest, AtTheEndOfAStillContainerItComesAndGoesAtOnce)
{
    platform::ManualRunLoop loop;
    auto dummy = dummyFor(30);
    container().setDummy(dummy, 3, Animate::Yes);
    // Three blocks of 50 put the end at 150. Animation was asked for, yet the full width is there
    // before any frame has passed.
    EXPECT_EQ(dummy->frame(), Rect(corner() + 150, 0, 30, 50));
    EXPECT_FALSE(container().animator()->isRunning());
    container().setDummy(nullptr, 0, Animate::Yes);
    EXPECT_EQ(dummy->superview(), nullptr);
}

// A placeholder that shrinks away after a drag still stands among the visible blocks for a moment; undo neither
// brings it back nor counts it.
TEST_F(PlaceholderTest, UndoDuringThePlaceholdersLeavingNeitherKeepsNorCountsIt)
{
    struct Case {
        char const* name;
        // A plain function pointer, to which a lambda without captures converts. The workspace and
        // its blocks are made anew for each case and therefore come in as arguments.
        void (*change)(Workspace&, BlockList const&);
    };
    Case const cases[] = {
        {"a removal behind it",
            [](Workspace& w, BlockList const& blocks) { w.act([&] { blocks[2]->removeFromSuperview(); }); }},
        {"a replacement of every block",
            [](Workspace& w, BlockList const&) { w.act([&] { w.container->setBlocks({BTBlock::make()}); }); }},
    };
    for (auto const& c : cases) {
        platform::ManualRunLoop loop;
        Workspace w;
        auto blocks = w.addBlocks(3);
        auto dummy = dummyFor(30);
        w.container->setDummy(dummy, 1, Animate::Yes);
        loop.advanceFrames(15);
        w.container->setDummy(nullptr, 0, Animate::Yes);
        // The growth ended within the 15 frames before; two frames into the shrinking the
        // placeholder is still a subview, which is the moment the change has to hit.
        loop.advanceFrames(2);
        ASSERT_EQ(dummy->superview(), w.container.get()) << c.name << ": still shrinking";
        c.change(w, blocks);
        w.undo().undo();
        loop.advanceFrames(15);
        // Compared with the hidden blocks included, so that a placeholder brought back but hidden
        // would be noticed too.
        EXPECT_EQ(w.container->blocksIncludingHidden(), blocks) << c.name;
        EXPECT_EQ(rowProblem(*w.container), "") << c.name;
    }
}

// A drop right after the placeholder moved on: the old one still shrinks in front of the new one. What indexOfBlock
// answered for the new one puts the dropped block where the new one stood.
TEST_F(PlaceholderTest, TheIndexOfThePlaceholderLeadsTheDropPastOneOnItsWayOut)
{
    platform::ManualRunLoop loop;
    container().setDummy(dummyFor(30), 1, Animate::Yes);
    loop.advanceFrames(15);
    auto placeholder = dummyFor(30);
    container().setDummy(placeholder, 3, Animate::Yes);
    // The new placeholder has blocks 0 and 1 in front of it, and the old one as well, which the
    // answer 2 leaves out.
    uint32_t index = container().indexOfBlock(*placeholder);
    EXPECT_EQ(index, 2u) << "the one on its way out is not counted";
    container().setDummy(nullptr, 0, Animate::No);
    auto dropped = BTBlock::make();
    // The index has to go through insertionIndex. While the old placeholder stands in front of
    // block 1, a bare 2 would mean the place before block 1 instead of the one behind it.
    container().addBlock(dropped, container().insertionIndex(index));
    loop.advanceFrames(15);
    EXPECT_EQ(container().blocks(), (BlockList {blocks[0], blocks[1], dropped, blocks[2]}));
    EXPECT_EQ(container().insertionIndex(0), 0u);
    EXPECT_EQ(container().insertionIndex(9), 5u) << "past the end";
}

TEST(BlockContainerIndexTest, TellsWhetherABlockStandsAtOrJustBeforeAnIndex)
{
    auto a = BTBlock::make();
    auto b = BTBlock::make();
    auto c = BTBlock::make();
    BlockList const list {a, b, c};
    // The answer is true when the block stands at the index or one before it: at index 1 both a
    // and b fit, c does not. An index past the end counts as the end, so 9 in a list of three asks
    // about c, just as 3 does. In an empty list nothing fits.
    struct Case {
        uint32_t index;
        BTBlock const& block;
        BlockList blocks;
        bool expected;
    };
    // clang-format off
    Case const cases[] = {
        {0, *a, {},   false},
        {0, *a, list, true},  {0, *b, list, false},
        {1, *a, list, true},  {1, *b, list, true},  {1, *c, list, false},
        {2, *b, list, true},  {2, *a, list, false},
        {3, *c, list, true},  {3, *b, list, false}, {9, *c, list, true},
    };
    // clang-format on
    for (auto const& c : cases)
        EXPECT_EQ(BTBlockContainer::index(c.index, c.block, c.blocks), c.expected)
            << "index " << c.index << " of " << c.blocks.size();
}

} // namespace
