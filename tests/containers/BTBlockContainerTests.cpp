/*
 * Checks a row of blocks through its container: layout, insertion order, notifications, selection,
 * undo, animation, ownership and drawing. A Workspace supplies a container in a document window;
 * its addBlocks() sets blocks up without an undo step, while changes made inside act() can be
 * undone. Blocks start 50 wide and the corner width is 10, so three blocks make a container 3 × 50
 * + 20 = 170 wide. Animated tests drive a ManualRunLoop by hand, so a final frame can be read only
 * after enough frames have been advanced.
 */
#include <gtest/gtest.h>

#include "../blocks/BlockTestSupport.h"
#include "animation/BTAnimator.h"
#include "animation/BTViewAnimation.h"
#include "blocks/BlockList.h"
#include "containers/BTCanvasHost.h"
#include "containers/BTDummyBlock.h"
#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/notify/NotificationCenter.h"

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Counts the block-count notifications of one container.
class CountWatcher {
public:
    // Passing the container's address limits the count to that one sender. The callback captures
    // this, so a watcher has to stay where it was constructed. count is declared before the
    // observation and is therefore 0 before a notification can arrive.
    explicit CountWatcher(BTBlockContainer const& container)
        : _observation(platform::NotificationCenter::defaultCenter().addObserver(
            BTBlockContainer::blockCountDidChangeNotification, &container, [this](auto const&) { ++count; }))
    {
    }
    int count = 0;

private:
    platform::NotificationCenter::Observation _observation;
};

// A container block for tests: an inner row container, 5 points from the left edge and 5 from the right.
class HostBlock : public BTBlock, public BTCanvasHost {
public:
    static std::shared_ptr<HostBlock> make() { return std::make_shared<HostBlock>(); }
    HostBlock()
    {
        // Without corners the width the canvas asks for is just the sum of its blocks' widths.
        canvas->setCornerWidth(0);
        addSubview(canvas);
    }
    // Called by the inner canvas when its blocks need another width. The block takes that width
    // plus 5 points on either side, so 100 makes it 110, and then has its own container lay out
    // again, which carries the change outwards level by level.
    void setContainerWidth(float width, Animate animate) override
    {
        requestedWidths.push_back(width);
        // Takes the height the block will end with, so that a height animation under way is not
        // replaced by its momentary value.
        setFrameSize(Size {width + 10, animationFinalSize().height}, animate);
        // The canvas leaves its own frame to its block, so without animation it has to be resized
        // here.
        if (animate == Animate::No)
            canvas->setFrameSize(Size {width, canvas->frame().height()});
        // A host block that stands in no container has nothing to pass the change on to.
        if (auto* container = this->container())
            container->layoutBlocksWithAnimation(animate);
    }
    // Passes both selecting and deselecting down, so a test that wants only an inner block
    // selected must deselect the host first.
    void setSelected(bool selected) override
    {
        BTBlock::setSelected(selected);
        canvas->setAllBlocksSelected(selected);
    }
    // Gives only the inner blocks. The outer container lists a selected host itself and turns to
    // this list when the host is not selected.
    BlockList selectedBlocks() const override { return canvas->selectedBlocks(); }
    BlockList blocksInRect(Rect rect) const override
    {
        // The rectangle arrives in this block's coordinates; as the canvas starts at x = 5, a
        // point at 15 here lies at 10 in the canvas.
        return canvas->blocksInRect(canvas->convertRectFromView(rect, this));
    }

    std::shared_ptr<RowContainer> canvas = RowContainer::make(Rect(5, 0, 0, 50));
    std::vector<float> requestedWidths;

protected:
    std::shared_ptr<BTBlock> makeBlockOfSameKind() const override { return make(); }
};

class ContainerTest : public testing::Test {
protected:
    RowContainer& container() { return *workspace.container; }
    float corner() { return container().cornerWidth(); }

    Workspace workspace;
};

TEST_F(ContainerTest, AnEmptyContainerTakesTheSizeItsKindGivesForNoBlocks)
{
    // No block has been added that would have caused a layout, so it is asked for directly.
    container().layoutBlocks();
    EXPECT_EQ(container().frame().size, (Size {2 * corner(), 120}));
    auto base = BTBlockContainer::make(Rect(0, 0, 33, 44));
    // Even a block inside does not change the size, as the base class has no sizing rule of its
    // own.
    base->addBlock(BTBlock::make());
    base->layoutBlocks();
    EXPECT_EQ(base->frame().size, (Size {33, 44})) << "the base keeps its size";
    EXPECT_EQ(base->cornerWidth(), 10);
}

TEST_F(ContainerTest, AnInsertionGoesAtItsIndexAndPastTheEndAppends)
{
    struct Case {
        char const* name;
        uint32_t index;
        std::size_t expectedPlace;
    };
    // clang-format off
    Case const cases[] = {
        {"first",        0,   0},
        {"between",      2,   2},
        {"at the end",   3,   3},
        {"past the end", 99,  3},
    };
    // clang-format on
    for (auto const& c : cases) {
        Workspace w;
        auto blocks = w.addBlocks(3);
        // Block 1 ends up visible again, so all three count: index 2 means between the second and
        // the third.
        blocks[1]->setHidden(true); // hidden blocks are not counted
        blocks[1]->setHidden(false);
        auto block = BTBlock::make();
        w.container->addBlock(block, c.index);
        auto after = w.container->blocks();
        ASSERT_EQ(after.size(), 4u) << c.name;
        EXPECT_EQ(after[c.expectedPlace], block) << c.name;
        // Place 2, for instance, starts at 10 + 50 × 2 = 110, which shows that the insertion also
        // laid the row out.
        EXPECT_EQ(block->frame().origin.x, w.container->cornerWidth() + 50 * c.expectedPlace) << c.name;
    }
}

TEST_F(ContainerTest, IndicesAndInsertionsCountOnlyTheBlocksThatStayVisible)
{
    platform::ManualRunLoop loop;
    auto blocks = workspace.addBlocks(4);
    // Blocks 0 and 2 stop counting for indices at once, so blocks 1 and 3 get the indices 0 and 1.
    // blocks() still lists block 2, because it remains visible until its animation ends.
    blocks[0]->setHidden(true);
    blocks[2]->setHidden(true, Animate::Yes); // still visible, hidden at the end
    EXPECT_EQ(container().indexOfBlock(*blocks[0]), 0u) << "found even though not counted";
    EXPECT_EQ(container().indexOfBlock(*blocks[1]), 0u);
    EXPECT_EQ(container().indexOfBlock(*blocks[3]), 1u);
    EXPECT_EQ(container().indexOfBlock(*BTBlock::make()), BTBlockContainer::notFound);
    EXPECT_EQ(container().blocks(), (BlockList {blocks[1], blocks[2], blocks[3]}));
    EXPECT_EQ(container().blocksIncludingHidden(), blocks);
    // Fifteen frames are enough for the animation to finish; only then does blocks() leave block 2
    // out.
    loop.advanceFrames(15);
    auto block = BTBlock::make();
    // Index 1 falls between the visible blocks 1 and 3. In the full list the new block goes
    // directly behind block 1 and ahead of the hidden block 2, which gives it place 2.
    container().addBlock(block, 1);
    EXPECT_EQ(container().blocks(), (BlockList {blocks[1], block, blocks[3]}));
    EXPECT_EQ(container().blocksIncludingHidden()[2], block) << "right in front of the visible block before it";
}

TEST_F(ContainerTest, AHiddenBlockTakesNoRoomButCountsAsEntering)
{
    CountWatcher watcher(container());
    auto blocks = workspace.addBlocks(1);
    auto hidden = BTBlock::make();
    // A place no layout would choose, so finding it unchanged proves that the layout passed the
    // block over.
    hidden->setFrameOrigin(Point {300, 7});
    hidden->setHidden(true);
    container().addBlock(hidden, 0);
    // One for the visible block and one for the hidden block.
    EXPECT_EQ(watcher.count, 2);
    EXPECT_EQ(hidden->frame().origin, (Point {300, 7})) << "not laid out";
    EXPECT_EQ(blocks[0]->frame().origin.x, corner());
    // Showing the block lays the row out again: it stands first, at 10, and pushes the other one
    // to 60.
    hidden->setHidden(false);
    EXPECT_EQ(hidden->frame().origin.x, corner());
    EXPECT_EQ(blocks[0]->frame().origin.x, corner() + 50);
}

TEST_F(ContainerTest, ABlockShrinkingAwayLeavesNoGapAndNoRoom)
{
    platform::ManualRunLoop loop;
    auto blocks = workspace.addBlocks(3);
    blocks[1]->setHidden(true, Animate::Yes);
    // Read before any frame has run: the end positions are already set as if block 1 were gone,
    // here 10 + 50 = 60.
    EXPECT_EQ(blocks[2]->animationEndOrigin().x, corner() + 50);
    // The container's change of size is an animation too, found by its target. A null result stays
    // null through the cast and is caught by the assertion below.
    auto animation
        = std::static_pointer_cast<BTViewAnimation>(container().animator()->animationWithTarget(&container()));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->endSize().width, 100 + 2 * corner());
    loop.advanceFrames(15);
    EXPECT_EQ(container().frame().size.width, 100 + 2 * corner());
}

TEST_F(ContainerTest, PlaceholdersComeAndGoWithoutNotifications)
{
    CountWatcher watcher(container());
    auto blocks = workspace.addBlocks(2);
    EXPECT_EQ(watcher.count, 2);
    auto dummy = BTDummyBlock::make(blocks);
    container().addBlock(dummy, 1);
    // Neither the arrival nor the departure of the placeholder may count, while the removal of a
    // real block below does.
    dummy->removeFromSuperview();
    EXPECT_EQ(watcher.count, 2);
    blocks[0]->removeFromSuperview();
    EXPECT_EQ(watcher.count, 3);
}

TEST_F(ContainerTest, ThePlaceholderIsAsWideAsItsBlocksAndSpansBothHalvesForMixedPositions)
{
    auto blocks = workspace.addBlocks(2);
    auto same = BTDummyBlock::make(blocks);
    EXPECT_EQ(same->width(), 100);
    EXPECT_EQ(same->position(), BTBlock::plusHalf);
    EXPECT_EQ(same->undoManager(), nullptr);
    blocks[1]->setPosition(BTBlock::minusHalf);
    auto mixed = BTDummyBlock::make(blocks);
    EXPECT_EQ(mixed->position(), BTBlock::bothHalves);
    // Twice the height of a block in one half, which is 50.
    EXPECT_EQ(mixed->frame().size.height, 100);
    EXPECT_EQ(BTDummyBlock::make({DoubleSizeBlock::make()})->position(), BTBlock::bothHalves);
}

TEST_F(ContainerTest, SetBlocksReplacesEverythingAndUndoBringsBackTheHiddenOnesToo)
{
    auto old = workspace.addBlocks(3);
    old[1]->setHidden(true);
    CountWatcher watcher(container());
    BlockList replacement {BTBlock::make(), BTBlock::make()};
    workspace.act([&] { container().setBlocks(replacement); });
    // Three removals, the hidden block included, and two insertions. The watcher was made after
    // the set-up, so it starts from 0.
    EXPECT_EQ(watcher.count, 3 + 2);
    EXPECT_EQ(container().blocksIncludingHidden(), replacement);
    workspace.undo().undo();
    // Each comes back appended after the visible ones, so the hidden one now stands last.
    EXPECT_EQ(container().blocksIncludingHidden(), (BlockList {old[0], old[2], old[1]}));
    EXPECT_TRUE(old[1]->isHidden());
    EXPECT_EQ(container().blocks(), (BlockList {old[0], old[2]}));
    // Redo must clear the container although its blocks now stand in a different order than when
    // the step was first done.
    workspace.undo().redo();
    EXPECT_EQ(container().blocksIncludingHidden(), replacement);
}

TEST_F(ContainerTest, InsertionsUndoAndTheDocumentLetsGoOfBlocksThatComeBack)
{
    auto blocks = workspace.addBlocks(2);
    // Each act() makes a step of its own. The document keeps the removed block for as long as undo
    // may need to bring it back.
    workspace.act([&] { blocks[0]->removeFromSuperview(); });
    EXPECT_TRUE(workspace.document.keeps(*blocks[0]));
    auto added = BTBlock::make();
    workspace.act([&] { container().addBlock(added); });
    // The latest step goes first: this takes out the added block, and the next undo returns the
    // removed one.
    workspace.undo().undo();
    EXPECT_EQ(added->superview(), nullptr);
    workspace.undo().undo();
    EXPECT_EQ(container().blocks(), blocks);
    EXPECT_FALSE(workspace.document.keeps(*blocks[0]));
}

// Gives every block the same width, so that a layout changes widths.
class FixedWidthRow : public RowContainer {
public:
    using RowContainer::RowContainer;
    static std::shared_ptr<FixedWidthRow> make() { return std::make_shared<FixedWidthRow>(); }
    // Leaves origin and height to the row and replaces only the width. The next block is placed
    // after this widened rectangle, whatever width the block itself has.
    Rect layoutRectForBlock(BTBlock const& block, Rect previous) const override
    {
        Rect place = RowContainer::layoutRectForBlock(block, previous);
        place.size.width = width;
        return place;
    }
    // Read during a layout, so a new value shows only once a layout runs.
    float width = 70;
};

TEST_F(ContainerTest, ALayoutAskedForDuringALayoutDoesNothing)
{
    auto fixed = FixedWidthRow::make();
    workspace.window->contentView()->addSubview(fixed);
    {
        // Pausing only for the set-up lets the last check show that the layout itself records
        // nothing.
        platform::UndoRegistrationPause pause(&workspace.undo());
        for (int i = 0; i < 3; ++i)
            fixed->addBlock(BTBlock::make());
    }
    // The insertions caused layouts of their own, so the count starts again here.
    fixed->layoutRectRequests = 0;
    fixed->width = 90; // each block's new width asks for a layout of its own
    fixed->layoutBlocks();
    // One request for each block. Were the layouts that the width changes ask for carried out,
    // there would be more.
    EXPECT_EQ(fixed->layoutRectRequests, 3);
    EXPECT_EQ(fixed->blocks()[2]->frame(), Rect(10 + 180, 0, 90, 50));
    EXPECT_FALSE(workspace.undo().canUndo()) << "layouts record no undo";
}

TEST_F(ContainerTest, DuringUndoTheLayoutMovesBlocksButLeavesTheirWidths)
{
    auto fixed = FixedWidthRow::make();
    workspace.window->contentView()->addSubview(fixed);
    BlockList blocks;
    {
        // Keeps the insertions off the undo stack, so that the single undo below takes back the
        // removal alone.
        platform::UndoRegistrationPause pause(&workspace.undo());
        for (int i = 0; i < 3; ++i) {
            blocks.push_back(BTBlock::make());
            fixed->addBlock(blocks.back());
        }
    }
    workspace.act([&] { blocks[0]->removeFromSuperview(); });
    // Takes effect in the layout that the undo sets off: block 1 moves to 10 + 90 = 100, yet the
    // blocks stay 70 wide. Undo restores widths through its own steps, and the layout must not
    // overwrite them.
    fixed->width = 90;
    workspace.undo().undo();
    EXPECT_EQ(fixed->blocks(), blocks);
    EXPECT_EQ(blocks[0]->width(), 70);
    EXPECT_EQ(blocks[1]->frame(), Rect(10 + 90, 0, 70, 50)) << "moved after the previous layout rectangle";
}

TEST_F(ContainerTest, ANestedCanvasAsksItsContainerBlockForTheWidthAndSharesTheAnimator)
{
    auto host = HostBlock::make();
    container().addBlock(host);
    host->canvas->addBlock(BTBlock::make());
    host->canvas->addBlock(BTBlock::make());
    // Only the last request is compared, since each insertion can bring one of its own: 50 + 50 =
    // 100.
    EXPECT_EQ(host->requestedWidths.back(), 100);
    EXPECT_EQ(host->canvas->frame().size.width, 100) << "sized by its block, not by itself";
    EXPECT_EQ(host->width(), 110);
    EXPECT_EQ(container().frame().size.width, 110 + 2 * corner()) << "the outer container made room";
    EXPECT_EQ(host->canvas->animator(), container().animator());
    EXPECT_EQ(host->canvas->blocks()[0]->animator(), container().animator());
    EXPECT_EQ(HostBlock::make()->canvas->animator(), nullptr) << "a container block in no container has none";
}

TEST_F(ContainerTest, SelectionAndHitsLookIntoContainerBlocks)
{
    auto blocks = workspace.addBlocks(2);
    auto host = HostBlock::make();
    container().addBlock(host);
    auto inner = BTBlock::make();
    host->canvas->addBlock(inner);
    auto hidden = BTBlock::make();
    hidden->setHidden(true);
    container().addBlock(hidden);

    container().setAllBlocksSelected(true);
    EXPECT_FALSE(hidden->isSelected());
    EXPECT_EQ(container().selectedBlocks(), (BlockList {blocks[0], blocks[1], host})) << "a selected host is itself";
    // Deselecting the host deselects its inner blocks as well, so inner has to be selected after
    // this and not before.
    host->setSelected(false);
    inner->setSelected(true);
    EXPECT_EQ(container().selectedBlocks(), (BlockList {blocks[0], blocks[1], inner}));
    container().setAllBlocksSelected(false);
    EXPECT_TRUE(container().selectedBlocks().empty());

    // Covers x from 55 to 65 and so touches both block 0, which ends at 60, and block 1, which
    // begins there.
    EXPECT_EQ(container().blocksInRect(Rect(55, 10, 10, 10)), (BlockList {blocks[0], blocks[1]}));
    // The host starts at 110 and its canvas at 115, so inner covers 115 to 165. The hit yields the
    // inner block in place of its host.
    EXPECT_EQ(container().blocksInRect(Rect(120, 10, 10, 10)), (BlockList {inner}));
    EXPECT_TRUE(container().blocksInRect(Rect(500, 10, 10, 10)).empty());
    // From the left edge of block 0 at 10 to the right edge of inner at 165, in the outer
    // container's coordinates.
    EXPECT_EQ(container().boundingRectOfBlocks({blocks[0], inner}), Rect(10, 0, 155, 50));
}

TEST_F(ContainerTest, AnimatedInsertionGrowsTheBlockWhileItsNeighboursMakeRoom)
{
    platform::ManualRunLoop loop;
    auto blocks = workspace.addBlocks(2);
    auto block = BTBlock::make();
    block->setWidth(80);
    container().addBlock(block, 1, Animate::Yes);
    // The block starts at its final x with no width and grows to the 80 it had before insertion.
    // Its neighbour heads at once for 10 + 50 + 80 = 140.
    EXPECT_EQ(block->frame(), Rect(corner() + 50, 0, 0, 50));
    EXPECT_FALSE(block->isHidden());
    EXPECT_EQ(blocks[1]->animationEndOrigin().x, corner() + 130);
    loop.advanceFrames(15);
    EXPECT_EQ(block->frame(), Rect(corner() + 50, 0, 80, 50));
    EXPECT_EQ(blocks[1]->frame().origin.x, corner() + 130);
    EXPECT_FALSE(container().animator()->isRunning());
}

// rowProblem() describes what is wrong and gives an empty text for a row in order, so a failure
// prints its cause.
void expectSettledRow(RowContainer const& container, char const* name)
{
    EXPECT_EQ(rowProblem(container), "") << name;
}

// A layout without animation sizes the container at once; a size animation started before must not take it back
// to the old size when it ends.
TEST_F(ContainerTest, ALayoutWithoutAnimationIsNotUndoneByARunningSizeAnimation)
{
    struct Case {
        char const* name;
        // A plain function pointer, so the cases capture nothing and get all they change through
        // the parameters.
        void (*change)(Workspace&, BlockList const&, platform::ManualRunLoop&);
        float width;
    };
    Case const cases[] = {
        {"a block added at once while another widens",
            [](Workspace& w, BlockList const& blocks, platform::ManualRunLoop& loop) {
                blocks[0]->setFrameSize(Size {80, 50}, Animate::Yes);
                loop.advanceFrames(2);
                // The new size reckons with the width block 0 is growing to: 80 + 50 + 50 + 50 +
                // 20 = 250. The earlier animation was heading for 200 and must not end there.
                w.container->addBlock(BTBlock::make());
                EXPECT_EQ(w.container->frame().width(), 250) << "at once";
            },
            250},
        {"a drag that ends right after leaving its container",
            [](Workspace& w, BlockList const& blocks, platform::ManualRunLoop& loop) {
                // Hiding the block must not move the others before the placeholder has taken its
                // place.
                w.container->setPreventLayouting(true);
                blocks[0]->setHidden(true);
                w.container->setPreventLayouting(false);
                w.container->setDummy(BTDummyBlock::make({blocks[0]}), 0, Animate::No);
                // Starts shrinking the container towards 2 × 50 + 20 = 120. The block shown again
                // at once shortly afterwards needs 170, which has to outlast that animation.
                w.container->setDummy(nullptr, 0, Animate::Yes);
                loop.advance(0.05);
                blocks[0]->setHidden(false, Animate::No);
            },
            170},
    };
    for (auto const& c : cases) {
        platform::ManualRunLoop loop;
        Workspace w;
        auto blocks = w.addBlocks(3);
        ASSERT_EQ(w.container->frame().width(), 170);
        c.change(w, blocks, loop);
        // Runs past the end of the earlier animations, as an outdated final size would only show
        // then.
        loop.advanceFrames(20);
        EXPECT_EQ(w.container->frame().width(), c.width) << c.name;
        expectSettledRow(*w.container, c.name);
    }
}

// Moving a block that stands in a container records its way back before its insertion, so undo takes it out of its
// new place first and then puts it back where it was.
TEST_F(ContainerTest, ABlockAddedFromAnotherPlaceUndoesBackToIt)
{
    struct Case {
        char const* name;
        bool toTheOther;
        // Counted once the block has left its old place: with block 0 taken out of 0, 1, 2, index
        // 1 falls between 1 and 2 and gives 1, 0, 2. Index 3 is then past the end and appends.
        uint32_t index;
        Animate animate;
        std::vector<int> order; // of the first container afterwards, by the blocks' first places
        std::vector<int> otherOrder; // of the second one
    };
    // clang-format off
    Case const cases[] = {
        {"the first to the end of its own",  false, 3, Animate::No,  {1, 2, 0}, {}},
        {"the first between the others",     false, 1, Animate::No,  {1, 0, 2}, {}},
        {"the first into the other",         true,  0, Animate::No,  {1, 2},    {0}},
        {"the first to the end, growing in", false, 3, Animate::Yes, {1, 2, 0}, {}},
    };
    // clang-format on
    for (auto const& c : cases) {
        platform::ManualRunLoop loop;
        Workspace w;
        auto other = RowContainer::make(Rect(0, 300, 20, 60));
        // In the same window, so both containers record their changes with the same document.
        w.window->contentView()->addSubview(other);
        auto blocks = w.addBlocks(3);
        auto target = c.toTheOther ? other : w.container;
        // Leaving the old place and entering the new one happen within one act(), so a single undo
        // takes back both.
        w.act([&] { target->addBlock(blocks[0], c.index, c.animate); });
        // Turns places in the original row into blocks; the list taken at the start does not
        // change when the container's order does.
        auto byPlaces = [&](std::vector<int> const& places) {
            BlockList list;
            for (int p : places)
                list.push_back(blocks[std::size_t(p)]);
            return list;
        };
        loop.advanceFrames(15);
        EXPECT_EQ(w.container->blocks(), byPlaces(c.order)) << c.name;
        EXPECT_EQ(other->blocks(), byPlaces(c.otherOrder)) << c.name;
        w.undo().undo();
        EXPECT_EQ(w.container->blocks(), blocks) << c.name;
        EXPECT_TRUE(other->blocks().empty()) << c.name;
        w.undo().redo();
        loop.advanceFrames(15);
        EXPECT_EQ(w.container->blocks(), byPlaces(c.order)) << c.name << ": redone";
        EXPECT_EQ(other->blocks(), byPlaces(c.otherOrder)) << c.name << ": redone";
        expectSettledRow(*w.container, c.name);
    }
}

// A placeholder that came and went during a drag that ended nowhere leaves no step behind, so redo stays.
TEST_F(ContainerTest, APlaceholderThatCameAndWentLeavesRedoAlone)
{
    for (auto animate : {Animate::No, Animate::Yes}) {
        platform::ManualRunLoop loop;
        Workspace w;
        auto blocks = w.addBlocks(3);
        w.act([&] { blocks[1]->setFlipped(true); });
        // Leaves one step to redo. Recording anything new would discard it, which is how a step
        // left by the placeholder would show.
        w.undo().undo();
        w.act([&] { w.container->setDummy(BTDummyBlock::make({blocks[0]}), 1, animate); });
        loop.advanceFrames(15);
        w.act([&] { w.container->setDummy(nullptr, 0, animate); });
        // Lets the animated removal finish too, in case its end records something.
        loop.advanceFrames(15);
        EXPECT_FALSE(w.undo().canUndo());
        ASSERT_TRUE(w.undo().canRedo()) << (animate == Animate::Yes ? "animated" : "at once");
        // Flipping the block shows that the step left is the original one.
        w.undo().redo();
        EXPECT_TRUE(blocks[1]->flipped());
    }
}

// The animator's timer may keep the animator alive, but nothing in it keeps the container: one that is let go goes,
// and its animations stop with it.
TEST_F(ContainerTest, AContainerLetGoWhileItAnimatesGoesAndStopsItsAnimations)
{
    platform::ManualRunLoop loop;
    // Weak pointers watch without keeping anything alive, and the strong ones all belong to the
    // inner scope.
    std::weak_ptr<BTBlockContainer> gone;
    std::weak_ptr<BTBlock> block;
    {
        Workspace w;
        auto blocks = w.addBlocks(3);
        blocks[0]->setHidden(true, Animate::Yes);
        loop.advanceFrames(2);
        // Makes sure the container is let go in the middle of an animation, without which the test
        // would prove nothing.
        ASSERT_TRUE(w.container->animator()->isRunning());
        gone = w.container;
        block = blocks[1];
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(block.expired());
    // The run loop outlives the workspace, so a timer left behind would still have a time to fire.
    EXPECT_FALSE(platform::RunLoop::main().nextFireTime().has_value()) << "the timer stopped";
}

TEST_F(ContainerTest, BlocksTakeTheBlockColour)
{
    auto blocks = workspace.addBlocks(2);
    blocks[1]->setHidden(true);
    auto red = platform::Color::colorWithDeviceRed(1, 0, 0, 1);
    container().setBlockColor(red);
    EXPECT_EQ(blocks[0]->color(), red);
    EXPECT_FALSE(blocks[1]->color().has_value()) << "only the visible ones";
    auto entering = BTBlock::make();
    // A block takes the container's colour on entering, not only when the colour is set.
    container().addBlock(entering);
    EXPECT_EQ(entering->color(), red);
}

TEST_F(ContainerTest, TheDocumentsUndoManagerComesFirstAndTheOneSetServesOutsideADocument)
{
    platform::UndoManager fallback;
    container().setUndoManager(&fallback);
    // Setting another manager does not displace the document's while the container stands in its
    // window.
    EXPECT_EQ(container().undoManager(), &workspace.undo());
    auto loose = RowContainer::make();
    EXPECT_EQ(loose->undoManager(), nullptr);
    loose->setUndoManager(&fallback);
    EXPECT_EQ(loose->undoManager(), &fallback);
    // Runs the insertion as one cycle of the run loop, as act() does, so that it forms a single
    // step in the fallback manager.
    platform::RunLoop::main().performCycle([&] { loose->addBlock(BTBlock::make()); });
    EXPECT_TRUE(fallback.canUndo());
    fallback.undo();
    EXPECT_TRUE(loose->blocks().empty());
}

TEST_F(ContainerTest, DrawsAWhiteRoundedPanelOutlinedInLightGrey)
{
    using Pixel = platform::BitmapImageRep::Pixel;
    auto panel = BTBlockContainer::make(Rect(0, 0, 60, 40));
    auto image = platform::ViewRenderer::imageOfView(*panel, panel->bounds());
    auto bitmap = image->bestRepresentation();
    // Bitmap rows count from the top and view coordinates from the bottom: with 40 rows, y = 0
    // reads row 39.
    auto at = [&](int x, int y) { return bitmap->pixelAt(x, bitmap->pixelsHigh() - 1 - y); };
    EXPECT_EQ(at(30, 20), (Pixel {255, 255, 255, 255}));
    EXPECT_EQ(at(30, 0), (Pixel {170, 170, 170, 255})) << "the bottom edge on the half point";
    EXPECT_EQ(at(0, 20), (Pixel {170, 170, 170, 255}));
    // Only the alpha is compared, as the colour of a fully transparent pixel says nothing.
    EXPECT_EQ(at(0, 0).alpha, 0) << "outside the rounded corner";
    EXPECT_EQ(at(59, 39).alpha, 0);
}

} // namespace
