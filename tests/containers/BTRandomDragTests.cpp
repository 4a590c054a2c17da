/*
 * Drives a long, repeatable series of random drags through two canvases and a toolbox, and
 * compares the whole state before and after each one. The state is a picture: for each container
 * the blocks in order, with the values they will have once their animations end. This lets a drag
 * be judged at once, while blocks are still moving. The test sorts each drag into move, copy or
 * refusal by the undo steps recorded and the name of the action, then undoes some at once and
 * keeps the earlier picture of the others on a stack. At the end it unwinds that stack down to the
 * first picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

#include "DragTestSupport.h"
#include "blocks/BTSineBlock.h"
#include "containers/BTDummyBlock.h"
#include "platform/controls/Scrolling.h"
#include "platform/host/offscreen/ManualRunLoop.h"

using platform::Point;
using platform::Rect;
namespace ModifierFlag = platform::ModifierFlag;

namespace {

// What a container holds once running animations end: its blocks in order, each with its width and position.
struct Held {
    // Compared by address: a copy that looks the same is still another block. The pointer does not
    // own the block; remember keeps it alive.
    BTBlock const* block;
    float width;
    int32_t position;
    bool operator==(Held const&) const = default;
};
using Picture = std::vector<std::vector<Held>>;

std::ostream& operator<<(std::ostream& os, Held const& held)
{
    return os << held.block << " w" << held.width << " p" << held.position;
}

// Random drags between two canvases and a toolbox that hands out copies, each followed by its undo or not, with
// animations of one drag still running when the next begins. After every drag no block is duplicated or lost,
// every undo brings back exactly the state before its drag, and undoing everything brings back the first state.
class RandomDragTest : public testing::Test {
protected:
    RandomDragTest()
    {
        desk.fill(*a, {40, 60, 80, 30});
        // One block per turn, so blocks[0] is the block just made.
        for (auto width : {50.0f, 70.0f}) {
            auto blocks = desk.fill(*b, {width});
            // Keeps the setup off the undo stack. The test ends by expecting that nothing is left
            // to undo, and a recorded change of position would break that.
            platform::UndoRegistrationPause pause(&desk.undo());
            blocks[0]->setPosition(BTBlock::minusHalf);
        }
        auto doubled = desk.fill<DoubleSizeBlock>(*b, {45})[0];
        platform::UndoRegistrationPause pause(&desk.undo());
        doubled->setPosition(BTBlock::bothHalves);
        desk.fill<BTSineBlock>(*tools, {50, 50, 50});
    }

    // Gives 0 to n - 1; n must not be 0. Each call takes one number from the generator, so adding
    // or leaving out a call anywhere changes all drags after it.
    uint32_t random(uint32_t n) { return static_cast<uint32_t>(rng() % n); }
    // Moves in steps of a thousandth of the range and stays short of its end: randomIn(0, 600)
    // gives at most 599.4.
    float randomIn(float from, float to) { return from + (to - from) * static_cast<float>(random(1000)) / 1000; }

    // The order is fixed, because pictures are compared by position and the test finds the toolbox
    // at index 2.
    std::vector<BTBlockContainer*> containers() { return {a.get(), b.get(), tools.get()}; }

    Picture picture()
    {
        Picture held;
        for (auto* container : containers()) {
            held.emplace_back();
            for (auto const& block : container->blocksIncludingHidden()) {
                // Placeholders and blocks on their way out will be gone when the animations end,
                // so they do not belong in the picture.
                if (dynamic_cast<BTDummyBlock*>(block.get()) || block->animationRemovedAtEnd())
                    continue;
                EXPECT_FALSE(block->animationHiddenStateAtEnd()) << "a block stays hidden after its drag";
                // The final width is taken, not the one on screen; otherwise two pictures of the
                // same state would differ from frame to frame.
                held.back().push_back({block.get(), block->animationFinalSize().width, block->position()});
            }
        }
        return held;
    }
    // Drops container, order, width and position, so that a move compares equal. A multiset rather
    // than a set, so that a block standing in two places counts twice and is found out.
    static std::multiset<BTBlock const*> blocksOf(Picture const& picture)
    {
        std::multiset<BTBlock const*> blocks;
        for (auto const& container : picture)
            for (auto const& held : container)
                blocks.insert(held.block);
        return blocks;
    }
    // Every block ever seen is kept, so that no address is used twice.
    void remember()
    {
        for (auto* container : containers())
            for (auto const& block : container->blocksIncludingHidden())
                if (std::find(seen.begin(), seen.end(), block) == seen.end())
                    seen.push_back(block);
    }
    bool wasSeen(BTBlock const* block) const
    {
        return std::any_of(seen.begin(), seen.end(), [&](auto const& s) { return s.get() == block; });
    }

    // A random place: over a canvas, over the toolbox, over the window's background, or outside every window.
    Stop randomStop(uint32_t modifierFlags)
    {
        auto* content = desk.window->contentView();
        // Two of seven numbers go to each canvas and one to each other place. The background strip
        // from 620 to 640 lies between the canvases, which end at 610, and the toolbox, which
        // starts at 650.
        switch (random(7)) {
        case 0:
        case 1:
            return {a->superview(), Point {randomIn(0, 600), randomIn(0, 150)}, modifierFlags};
        case 2:
        case 3:
            return {b->superview(), Point {randomIn(0, 600), randomIn(0, 150)}, modifierFlags};
        case 4:
            return {tools->superview(), Point {randomIn(0, 300), randomIn(0, 390)}, modifierFlags};
        case 5:
            return {content, Point {randomIn(620, 640), randomIn(0, 600)}, modifierFlags};
        default:
            return {content, Point {randomIn(-400, -10), randomIn(0, 600)}, modifierFlags};
        }
    }

    // Picks a block, perhaps with some of its neighbours selected, brings it into view, and drags it somewhere.
    // Answers how many blocks the drag carries.
    std::size_t randomDrag()
    {
        std::vector<std::pair<BTBlockContainer*, BlockList>> sources;
        for (auto* container : containers()) {
            auto blocks = container->blocks();
            // Works on the copy that blocks() was stored in; the container keeps its placeholders.
            // A container left without blocks is no source, so random is not called with 0 for its
            // blocks.
            std::erase_if(blocks, [](auto const& block) { return dynamic_cast<BTDummyBlock*>(block.get()); });
            if (!blocks.empty())
                sources.emplace_back(container, blocks);
        }
        auto const& [source, blocks] = sources[random(static_cast<uint32_t>(sources.size()))];
        auto block = blocks[random(static_cast<uint32_t>(blocks.size()))];
        // Without this, blocks still selected from an earlier drag could come along, and the count
        // of 1 below would be wrong.
        source->setAllBlocksSelected(false);
        std::size_t carried = 1;
        if (random(3) == 0) {
            for (auto const& other : blocks)
                other->setSelected(other == block || random(3) == 0);
            carried = source->selectedBlocks().size();
        }
        platform::scrollPoint(*source, Point {block->frame().minX() - 5, block->frame().minY() - 5});
        uint32_t flags = random(5) == 0 ? ModifierFlag::Option : 0;
        std::vector<Stop> stops;
        // Up to two stops on the way; the one added after the loop is where the drag ends. They
        // share one set of modifier flags.
        for (uint32_t i = random(3); i > 0; --i)
            stops.push_back(randomStop(flags));
        stops.push_back(randomStop(flags));
        // Keeps clear of the tab at the right. For a block that is very narrow, perhaps because it
        // is still growing, the upper bound stays at 2, so the range does not turn round.
        Point press {
            randomIn(1, std::max(2.0f, block->width() - BTBlock::tabWidth() - 1)), block->frame().height() / 2};
        // Blocks on their way may lie over one another: the press must reach this one, clear of its tab.
        if (!isHitAt(*block, press))
            return 0;
        dragBlock(*block, press, stops);
        return carried;
    }
    bool isHitAt(BTBlock& block, Point point) const
    {
        // Asks from the window's content view downwards, so a view lying over the block is found
        // instead of it.
        auto* hit = desk.window->contentView()->hitTest(block.convertPointToView(point, nullptr));
        return hit == &block && !block.pointInTab(point);
    }

    void expectSettledLayout()
    {
        // Enough frames for what is still moving to arrive, since the checks below read real
        // frames and not final values.
        loop.advanceFrames(20);
        for (auto* container : containers()) {
            EXPECT_EQ(container->blocks().size(), container->blocksIncludingHidden().size()) << "nothing hidden";
            for (auto const& block : container->blocks()) {
                EXPECT_EQ(dynamic_cast<BTDummyBlock*>(block.get()), nullptr) << "no placeholder left";
                EXPECT_EQ(block->frame().height(), block->position() == BTBlock::bothHalves ? 100 : 50);
            }
        }
        auto row = a->blocks();
        for (std::size_t i = 1; i < row.size(); ++i)
            EXPECT_EQ(row[i]->frame().minX(), row[i - 1]->frame().maxX()) << "canvas a's blocks follow each other";
    }

    // Stands first among the fields and is therefore destroyed last, after the window and its
    // views.
    platform::ManualRunLoop loop;
    DocumentWindow desk {Point {0, 0}};
    std::shared_ptr<ProbedCanvas> a = desk.addCanvas(Rect(10, 400, 600, 150));
    std::shared_ptr<ProbedCanvas> b = desk.addCanvas(Rect(10, 200, 600, 150), true);
    std::shared_ptr<BTToolbox> tools = desk.addToolbox(Rect(650, 200, 300, 390), true);
    // A fixed seed, so a failing drag number comes up again in the next run.
    std::mt19937 rng {20240611};
    BlockList seen;
};

TEST_F(RandomDragTest, FiveHundredDragsLoseAndDuplicateNothingAndUndoBringsBackEveryEarlierState)
{
    auto const first = picture();
    auto const toolbox = first[2];
    std::vector<Picture> undoable;
    int moves = 0, copies = 0, refusals = 0, undone = 0, pressesElsewhere = 0;
    for (int step = 0; step < 500; ++step) {
        SCOPED_TRACE("drag " + std::to_string(step));
        remember();
        auto before = picture();
        int steps = desk.stepsRecorded;
        std::size_t carried = randomDrag();
        if (carried == 0) {
            ++pressesElsewhere;
            continue;
        }
        auto after = picture();
        EXPECT_EQ(after[2], toolbox) << "the toolbox keeps its blocks";
        // Fatal, because later one call of undo is taken to revert one whole drag; two steps from
        // one drag would put the stack of pictures out of line.
        ASSERT_LE(desk.stepsRecorded, steps + 1);
        if (desk.stepsRecorded == steps) {
            ++refusals;
            EXPECT_EQ(after, before) << "a drag that nobody took changes nothing";
        } else if (desk.undo().undoActionName() == "Move") {
            ++moves;
            EXPECT_EQ(blocksOf(after), blocksOf(before)) << "a move keeps every block, once";
        } else {
            ++copies;
            ASSERT_EQ(desk.undo().undoActionName(), "Copy");
            auto old = blocksOf(before);
            auto now = blocksOf(after);
            EXPECT_EQ(now.size(), old.size() + carried) << "one copy of each dragged block";
            // Each block is either an old one, or a copy whose address was never seen and which
            // stands in one place.
            for (auto const* block : now)
                EXPECT_TRUE(old.count(block) == 1 || (!wasSeen(block) && now.count(block) == 1));
        }
        if (desk.stepsRecorded > steps) {
            if (random(2) == 0) {
                desk.undo().undo();
                ++undone;
                // Compared right away, while blocks may still be moving back, because a picture
                // holds final values.
                EXPECT_EQ(picture(), before) << "its undo brings back the state before it";
            } else {
                undoable.push_back(before);
            }
        }
        // Between 0 and 13 frames, so that the next drag often meets blocks still on their way.
        loop.advanceFrames(static_cast<int>(random(14)));
        if (random(10) == 0)
            expectSettledLayout();
        // A fatal failure inside a helper leaves just that helper, so the loop has to look for it
        // and stop.
        if (HasFatalFailure())
            return;
    }
    std::ostringstream counts;
    counts << moves << " moves, " << copies << " copies, " << refusals << " refused, " << undone << " undone, "
           << pressesElsewhere << " presses that would reach another block";
    SCOPED_TRACE(counts.str());
    // The walk takes every road: moves, copies and refusals, each many times.
    EXPECT_GT(moves, 25);
    EXPECT_GT(copies, 25);
    EXPECT_GT(refusals, 25);
    // Last in, first out, like the undo stack: each undo must lead to the picture taken before the
    // drag it reverts. Drags undone on the spot were not pushed, so both stacks run empty
    // together.
    while (!undoable.empty()) {
        ASSERT_TRUE(desk.undo().canUndo());
        desk.undo().undo();
        EXPECT_EQ(picture(), undoable.back());
        undoable.pop_back();
        loop.advanceFrames(static_cast<int>(random(14)));
    }
    EXPECT_FALSE(desk.undo().canUndo());
    EXPECT_EQ(picture(), first);
    expectSettledLayout();
}

} // namespace
