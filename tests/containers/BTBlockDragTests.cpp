/*
 * Drives scripted mouse drags through document windows and checks where the blocks end up, what
 * stands in their place meanwhile, and what undo and redo bring back. Desk sets up one window with
 * two canvases and a toolbox; DragTest puts it on a loop stepped by hand, and ResultDragTest adds
 * a result container, a second toolbox and a controller that notes the sounds it gets. A test
 * leads dragBlock through its stops, often with a probe on a canvas that samples the state at each
 * drag update, and then usually calls settle() to let the animations end. Lists are compared by
 * block identity, which tells a moved block from its copy.
 */
#include <gtest/gtest.h>

#include "DragTestSupport.h"
#include "blocks/BTLoopBlock.h"
#include "blocks/BTSineBlock.h"
#include "blocks/BTSoundBlock.h"
#include "containers/BTCanvasHost.h"
#include "containers/BTDummyBlock.h"
#include "containers/BTResultController.h"
#include "platform/host/offscreen/ManualRunLoop.h"

using platform::Point;
using platform::Rect;
using platform::Size;
namespace DragOperation = platform::DragOperation;
namespace ModifierFlag = platform::ModifierFlag;

namespace {

// A block with a canvas of its own, 5 points in from both sides, that grows with it.
class NestingBlock : public DoubleSizeBlock, public BTCanvasHost {
public:
    static std::shared_ptr<NestingBlock> make() { return std::make_shared<NestingBlock>(); }
    NestingBlock()
    {
        // With no corner width the canvas adds no margins, so the nesting block is as wide as its
        // inner blocks plus 10: a single inner block of 30 makes it 40.
        canvas->setCornerWidth(0);
        addSubview(canvas);
    }
    // Carries a width change of the inner canvas outwards: this block takes the new width plus 5
    // points on either side, then the container around it lays out its own row again. The height
    // passed on is the one a running animation is heading for, so a call halfway through does not
    // freeze a passing height.
    void setContainerWidth(float width, Animate animate) override
    {
        setFrameSize(Size {width + 10, animationFinalSize().height}, animate);
        canvas->setFrameSize(Size {width, canvas->frame().height()});
        if (auto* container = this->container())
            container->layoutBlocksWithAnimation(animate);
    }
    // Answers with the selection inside, which lets a drag in the outer canvas take nested blocks
    // along.
    BlockList selectedBlocks() const override { return canvas->selectedBlocks(); }
    BlockList blocksInRect(Rect rect) const override { return canvas->blocksInRect(rect); }

    std::shared_ptr<BTWaveCanvas> canvas = BTWaveCanvas::make(Rect(5, 0, 0, 50));

protected:
    std::shared_ptr<BTBlock> makeBlockOfSameKind() const override { return make(); }
};

// The container must be the document view of a scroll view: its superview is the clip view, and
// the scroll view is one level above that.
platform::View& scrollViewOf(BTBlockContainer& container)
{
    return *container.superview()->superview();
}

// One document window: canvas a (no minus values) above canvas b (with them), each 600 × 150 in its scroll view,
// and a toolbox that hands out copies on the right. Animations run on the loop the test steps.
struct Desk {
    explicit Desk(platform::ManualRunLoop& loop)
        : loop(loop)
    {
    }
    // Long enough for the animations of these tests to end. Frames are compared after it; block
    // lists are already right before it, as the tests that check them straight after undo show.
    void settle() { loop.advanceFrames(20); }
    // The point is in the view's own coordinates, and the flags are the modifier keys held at that
    // stop.
    static Stop over(platform::View const& view, Point point, uint32_t flags = 0) { return Stop {&view, point, flags}; }
    // Over the empty part of canvas b, past its blocks.
    Stop pastTheEndOfB(uint32_t flags = 0) { return over(*b, Point {500, 100}, flags); }

    platform::ManualRunLoop& loop;
    // Stands before the canvases, the toolbox and the block lists because members are initialised
    // in this order and those are made through it.
    DocumentWindow desk {Point {0, 0}};
    std::shared_ptr<ProbedCanvas> a = desk.addCanvas(Rect(10, 400, 600, 150));
    std::shared_ptr<ProbedCanvas> b = desk.addCanvas(Rect(10, 200, 600, 150), true);
    std::shared_ptr<BTToolbox> tools = desk.addToolbox(Rect(650, 200, 300, 390), true);
    // A row starts 10 points in, so these blocks stand at 10, 60 and 120, and the row ends at 190.
    BlockList inA = desk.fill(*a, {50, 60, 70});
    BlockList inB = desk.fill(*b, {50});
    BlockList inTools = desk.fill<BTSineBlock>(*tools, {50, 50});
};

// A base class rather than a member of DragTest: bases are built in the order listed, so the loop
// exists before Desk makes its window, and it is destroyed after it.
struct WithLoop {
    platform::ManualRunLoop manualLoop;
};

class DragTest : public testing::Test, public WithLoop, public Desk {
protected:
    DragTest()
        : Desk(manualLoop)
    {
    }
};

// The pressed block belongs to the selection, so blocks 0 and 2 travel together and keep their
// order, although the drag starts on block 2. Passing over their own canvas on the way must not
// leave a step of its own.
TEST_F(DragTest, DraggingASelectedBlockMovesTheWholeSelectionOfItsOutermostContainerAsOneStep)
{
    inA[0]->setSelected(true);
    inA[2]->setSelected(true);
    dragBlock(*inA[2], {over(*a, Point {150, 80}), pastTheEndOfB()});
    settle();
    EXPECT_EQ(a->blocks(), (BlockList {inA[1]}));
    EXPECT_EQ(b->blocks(), (BlockList {inB[0], inA[0], inA[2]}));
    EXPECT_EQ(desk.stepsRecorded, 1);
    EXPECT_EQ(desk.undo().undoActionName(), "Move");
    desk.undo().undo();
    settle();
    EXPECT_EQ(a->blocks(), inA) << "back at their old indices";
    EXPECT_EQ(b->blocks(), inB);
    desk.undo().redo();
    settle();
    EXPECT_EQ(b->blocks(), (BlockList {inB[0], inA[0], inA[2]})) << "redone";
    // Puts the blocks back so that the drag of a single block below starts from the full rows.
    desk.undo().undo();
    settle();
    EXPECT_EQ(a->blocks(), inA);

    dragBlock(*inA[1], {pastTheEndOfB()});
    settle();
    EXPECT_FALSE(inA[0]->isSelected()) << "an unselected block is dragged alone, and the rest deselected";
    EXPECT_EQ(b->blocks(), (BlockList {inB[0], inA[1]}));
    EXPECT_EQ(a->blocks(), (BlockList {inA[0], inA[2]}));
}

TEST_F(DragTest, WithinItsCanvasTheBlockGivesWayToAPlaceholderAtOnceThatStaysWhileThePointerIsOverIt)
{
    struct Seen {
        // Kept only to compare identities. The placeholder may be gone by the time the samples are
        // checked, so this must not be followed then.
        BTDummyBlock* dummy;
        uint32_t index;
        float width;
        bool draggedHidden;
    };
    std::vector<Seen> seen;
    a->probe = [&](ProbedCanvas& canvas, platform::DragOperationMask) {
        auto dummy = canvas.dummyBlock();
        // The index and width fall back to 0 when there is no placeholder, so a missing one shows
        // up as a failed check and not as a null access.
        seen.push_back({dummy.get(), dummy ? canvas.indexOfBlock(*dummy) : 0, dummy ? dummy->frame().width() : 0,
            inA[1]->isHidden()});
    };
    // a1 spans 60 to 120; over it, then just past it (over the right half of what stands before a2).
    dragBlock(*inA[1],
        {over(*a, Point {80, 80}), over(*a, Point {118, 80}), over(*a, Point {125, 80}), over(*a, Point {70, 80})});
    // Four stops give five updates. This has to be an ASSERT because the checks below index into
    // the list.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NE(seen[0].dummy, nullptr);
    EXPECT_EQ(seen[0].index, 1u);
    EXPECT_EQ(seen[0].width, 60) << "at its full width, at once";
    EXPECT_TRUE(seen[0].draggedHidden) << "at once";
    for (auto const& s : seen)
        EXPECT_EQ(s.dummy, seen[0].dummy) << "the placeholder does not move while the pointer is over it";
    settle();
    EXPECT_EQ(a->blocks(), inA) << "dropped back where it was";
    EXPECT_FALSE(inA[1]->isHidden());
    EXPECT_EQ(desk.stepsRecorded, 1) << "still one undo step";
    // The step recorded for a drop in the old place must undo to the same row, without shifting or
    // losing the block.
    desk.undo().undo();
    settle();
    EXPECT_EQ(a->blocks(), inA);
    EXPECT_EQ(inA[1]->frame(), Rect(60, 50, 60, 50));
}

TEST_F(DragTest, AToolboxThatHandsOutCopiesKeepsItsBlocksAndRefusesDrops)
{
    inTools[1]->setSelected(true);
    // The row of canvas a ends at 190, so a drop at x 500 makes the copy the fourth block, at
    // index 3.
    dragBlock(*inTools[1], {over(*a, Point {500, 80})});
    settle();
    EXPECT_EQ(tools->blocks(), inTools);
    ASSERT_EQ(a->blocks().size(), 4u);
    auto copy = a->blocks()[3];
    EXPECT_NE(copy, inTools[1]);
    EXPECT_NE(dynamic_cast<BTSineBlock*>(copy.get()), nullptr);
    EXPECT_FALSE(copy->isSelected()) << "copies come in deselected";
    EXPECT_EQ(desk.undo().undoActionName(), "Copy");
    desk.undo().undo();
    EXPECT_EQ(a->blocks(), inA);

    // The copy above has already recorded a step, so the refused drags are measured against this
    // count and not against 0.
    int steps = desk.stepsRecorded;
    // One drag starts in the toolbox itself and one in a canvas, so neither rearranging nor adding
    // is accepted.
    dragBlock(*inTools[0], {over(*tools, Point {200, 30})});
    dragBlock(*inA[0], {over(*tools, Point {200, 30})});
    settle();
    EXPECT_EQ(tools->blocks(), inTools);
    EXPECT_EQ(a->blocks(), inA);
    EXPECT_EQ(desk.stepsRecorded, steps) << "refused drops record nothing";
}

// Canvas a starts with 3 blocks and b with 1. A move therefore ends at 2 and 2, a copy at 3 and 2,
// and a drag that may do nothing at 3 and 1.
TEST_F(DragTest, HeldModifiersTurnAMoveIntoACopyOrIntoNothing)
{
    struct Case {
        char const* name;
        uint32_t flags;
        std::size_t blocksInA;
        std::size_t blocksInB;
    };
    // clang-format off
    Case const cases[] = {
        {"nothing",            0,                     2, 2},
        {"Option (Alt)",       ModifierFlag::Option,  3, 2},
        {"Command (Ctrl)",     ModifierFlag::Command, 3, 2},
        {"Control (Super)",    ModifierFlag::Control, 3, 1},
    };
    // clang-format on
    for (auto const& c : cases) {
        // Each case gets its own window on the shared loop, so the drop of one case does not
        // change the counts of the next.
        Desk t(manualLoop);
        std::vector<bool> growingBack;
        t.b->probe = [&](ProbedCanvas&, platform::DragOperationMask) {
            // Asks for the state at the end of the animation, since the block may still be on its
            // way between hidden and shown when the update comes.
            growingBack.push_back(!t.inA[0]->animationHiddenStateAtEnd());
        };
        // The first stop has no modifier, so the drag starts as a move and has to change its mind
        // under way, when the flags arrive with the second stop.
        dragBlock(*t.inA[0],
            {over(*t.b, Point {400, 80}), over(*t.b, Point {400, 80}, c.flags), over(*t.b, Point {400, 80}, c.flags)});
        t.settle();
        EXPECT_EQ(t.a->blocks().size(), c.blocksInA) << c.name;
        EXPECT_EQ(t.b->blocks().size(), c.blocksInB) << c.name;
        EXPECT_FALSE(t.inA[0]->isHidden()) << c.name;
        ASSERT_GE(growingBack.size(), 2u) << c.name;
        EXPECT_FALSE(growingBack[0]) << c.name << ": moving, the block makes way";
        // Only the two copying modifiers bring the source block back during the drag. With Control
        // it stays hidden until the drag has ended, although nothing is dropped.
        EXPECT_EQ(growingBack[1], c.flags == ModifierFlag::Option || c.flags == ModifierFlag::Command) << c.name;
    }
}

// The drag first crosses b in its own window, where a drop would be a move, and turns into a copy
// over the other document. The step goes to the undo manager of the document that receives the
// copy; the source document records none.
TEST_F(DragTest, BetweenTheWindowsOfTwoDocumentsBlocksAreCopied)
{
    DocumentWindow other {Point {1100, 0}};
    auto canvas = other.addCanvas(Rect(10, 400, 600, 150));
    dragBlock(*inA[1], {over(*b, Point {400, 80}), over(*canvas, Point {300, 80})});
    settle();
    EXPECT_EQ(a->blocks(), inA);
    ASSERT_EQ(canvas->blocks().size(), 1u);
    EXPECT_NE(canvas->blocks()[0], inA[1]);
    EXPECT_EQ(canvas->blocks()[0]->width(), 60);
    EXPECT_EQ(desk.stepsRecorded, 0);
    EXPECT_EQ(other.undo().undoActionName(), "Copy");
    other.undo().undo();
    EXPECT_TRUE(canvas->blocks().empty());
}

TEST_F(DragTest, BlocksDroppedWhereNothingTakesThemReappearInPlace)
{
    auto block = inA[1];
    // Both drags pass over b first, so a placeholder opens there and has to go again. One ends
    // over an empty part of the window's content, the other at a screen point outside the window.
    std::vector<std::function<void()>> releases = {
        [&] {
            dragBlock(*block, {over(*b, Point {400, 80}), over(*desk.window->contentView(), Point {900, 590})});
        },
        [&] {
            platform::EventScript(*desk.window)
                .mouseDown(*block, Point {10, 25})
                .mouseDragged(*block, Point {12, 25})
                .mouseDragged(*b, Point {400, 80})
                .mouseUpAtScreen(Point {-300, 900});
            platform::EventScript(*desk.window).dispatch();
        },
    };
    for (auto const& release : releases) {
        release();
        EXPECT_FALSE(block->isHidden()) << "at once";
        settle();
        EXPECT_EQ(a->blocks(), inA);
        EXPECT_EQ(b->blocks(), inB);
        EXPECT_EQ(block->frame(), Rect(60, 50, 60, 50));
        EXPECT_EQ(desk.stepsRecorded, 0);
        EXPECT_EQ(b->dummyBlock(), nullptr);
        // This list also holds a placeholder that is still shrinking away, which blocks() leaves
        // out, so it is the stricter check.
        EXPECT_EQ(b->blocksIncludingHidden(), inB) << "the placeholder has gone";
    }
}

TEST_F(DragTest, APlaceholderStillShrinkingAwayCannotBePickedUp)
{
    // There must be no settle() before the second drag: the placeholder has to be in the middle of
    // its shrinking when it is pressed.
    dragBlock(*inA[0], {over(*a, Point {100, 80}), pastTheEndOfB()});
    auto dummy = std::dynamic_pointer_cast<BTDummyBlock>(a->blocksIncludingHidden()[0]);
    ASSERT_NE(dummy, nullptr) << "the placeholder left in canvas a shrinks away";
    // Pressing the placeholder starts nothing that could be dropped, so b gains only inA[0] from
    // the first drag. The shared pointer keeps the placeholder alive even if its canvas lets go of
    // it meanwhile.
    dragBlock(*dummy, Point {5, 25}, {pastTheEndOfB()});
    settle();
    EXPECT_EQ(a->blocks(), (BlockList {inA[1], inA[2]}));
    EXPECT_EQ(b->blocks(), (BlockList {inB[0], inA[0]}));
}

// The middle line of b is at y 75. A drop at y 30 therefore gives the minus half and one at y 100
// the plus half, while a block of double size takes both halves wherever the pointer is.
TEST_F(DragTest, OnACanvasWithMinusValuesTheDropTakesTheHalfUnderThePointer)
{
    auto doubled = desk.fill<DoubleSizeBlock>(*a, {40})[0];
    dragBlock(*inA[0], {over(*b, Point {300, 30})});
    dragBlock(*inA[1], {over(*b, Point {300, 100})});
    dragBlock(*doubled, {over(*b, Point {300, 30})});
    settle();
    EXPECT_EQ(b->blocks(), (BlockList {inB[0], inA[0], inA[1], doubled}));
    EXPECT_EQ(inA[0]->position(), BTBlock::minusHalf);
    EXPECT_EQ(inA[1]->position(), BTBlock::plusHalf);
    EXPECT_EQ(doubled->position(), BTBlock::bothHalves);
    // The blocks before it add up along the row whichever half they are in: 10 + 50 + 50 + 60 =
    // 170.
    EXPECT_EQ(doubled->frame(), Rect(170, 25, 40, 100)) << "centred on the middle line";

    // Blocks of mixed positions dragged together keep theirs.
    inA[0]->setSelected(true);
    inA[1]->setSelected(true);
    // inB[0] spans 10 to 60, so x 20 is in its left half and the pair goes in front of it. For a
    // single block y 30 would mean the minus half, yet inA[1] stays in the plus half.
    dragBlock(*inA[1], {over(*b, Point {20, 30})});
    settle();
    EXPECT_EQ(b->blocks(), (BlockList {inA[0], inA[1], inB[0], doubled}));
    EXPECT_EQ(inA[0]->position(), BTBlock::minusHalf);
    EXPECT_EQ(inA[1]->position(), BTBlock::plusHalf);
    // Three single drags and one of the pair make four steps. Undoing them must also reset the
    // positions, because canvas a has no minus half to hold what came from there.
    for (int i = 0; i < 4; ++i)
        desk.undo().undo();
    settle();
    EXPECT_EQ(a->blocks(), (BlockList {inA[0], inA[1], inA[2], doubled}));
    EXPECT_EQ(inA[0]->position(), BTBlock::plusHalf);
    EXPECT_EQ(doubled->position(), BTBlock::plusHalf);
}

// The nesting block stands before inA[2] in the row, so its selected inner block also comes first
// in b. Undo has to remember a container and an index for each block, as the two came from
// different canvases.
TEST_F(DragTest, UndoingAMoveOutOfNestedCanvasesPutsEachBlockBackInItsOwnContainer)
{
    auto nest = NestingBlock::make();
    {
        // Without the pause, adding the block would count as a step of its own. The pause ends
        // with this scope, so the drag below is recorded as usual.
        platform::UndoRegistrationPause pause(&desk.undo());
        a->addBlock(nest, 1);
    }
    auto inner = desk.fill(*nest->canvas, {30, 40});
    inner[1]->setSelected(true);
    inA[2]->setSelected(true);
    dragBlock(*inA[2], {pastTheEndOfB()});
    settle();
    EXPECT_EQ(b->blocks(), (BlockList {inB[0], inner[1], inA[2]}));
    EXPECT_EQ(nest->canvas->blocks(), (BlockList {inner[0]}));
    // It was 30 + 40 + 10 = 80 wide before the drag and is 30 + 10 = 40 after it.
    EXPECT_EQ(nest->width(), 40) << "the nesting block shrank with its canvas";
    desk.undo().undo();
    settle();
    EXPECT_EQ(nest->canvas->blocks(), inner);
    EXPECT_EQ(a->blocks(), (BlockList {inA[0], nest, inA[1], inA[2]}));
    EXPECT_EQ(b->blocks(), inB);
}

// The selection that is dragged includes the nesting block, so its inner canvas must refuse the
// drag, even though the press is on inA[1] and even for a copy.
TEST_F(DragTest, NoBlockIsEverDroppedIntoACanvasInsideItself)
{
    auto nest = NestingBlock::make();
    {
        platform::UndoRegistrationPause pause(&desk.undo());
        a->addBlock(nest, 0);
    }
    desk.fill(*nest->canvas, {30});
    nest->setSelected(true);
    inA[1]->setSelected(true);
    // Copying, the dragged blocks stay in view, and so does the canvas inside the dragged nesting block.
    auto* innerCanvas = nest->canvas.get();
    dragBlock(*inA[1],
        {over(*innerCanvas, Point {10, 25}, ModifierFlag::Option),
            over(*innerCanvas, Point {20, 25}, ModifierFlag::Option)});
    settle();
    EXPECT_EQ(innerCanvas->blocksIncludingHidden().size(), 1u) << "no placeholder, no drop";
    EXPECT_EQ(a->blocks(), (BlockList {nest, inA[0], inA[1], inA[2]}));
    EXPECT_EQ(desk.stepsRecorded, 0);
}

// The loop block's canvas has no minus half and turns the dropped block to the plus half. Putting
// it back into b is therefore not enough: undo has to restore its position too, and redo has to
// change it again.
TEST_F(DragTest, UndoBringsAContainerBlockBackIntoBothHalvesOutOfACanvasWithoutMinusValues)
{
    auto outer = BTLoopBlock::make();
    auto moved = BTLoopBlock::make();
    {
        platform::UndoRegistrationPause pause(&desk.undo());
        a->addBlock(outer);
        b->addBlock(moved);
        moved->setPosition(BTBlock::bothHalves);
    }
    settle();
    // The position checks below mean something only if this holds.
    ASSERT_FALSE(outer->canvas().allowsMinusValue());
    dragBlock(*moved, Point {3, 50}, {over(*outer, Point {3, 25})});
    settle();
    ASSERT_EQ(outer->blocks(), (BlockList {moved}));
    EXPECT_EQ(moved->position(), BTBlock::plusHalf);
    desk.undo().undo();
    settle();
    EXPECT_EQ(b->blocks(), (BlockList {inB[0], moved}));
    EXPECT_EQ(moved->position(), BTBlock::bothHalves);
    EXPECT_TRUE(outer->blocks().empty());
    desk.undo().redo();
    settle();
    EXPECT_EQ(outer->blocks(), (BlockList {moved}));
    EXPECT_EQ(moved->position(), BTBlock::plusHalf);
}

TEST_F(DragTest, ADragWhoseSourceContainerOrDestinationGoesAwayEndsWithTheBlocksInPlace)
{
    struct Case {
        char const* name;
        std::function<void(Desk&)> meanwhile;
    };
    Case const cases[] = {
        {"the source's canvas leaves the window", [](Desk& t) { scrollViewOf(*t.a).removeFromSuperview(); }},
        {"the destination leaves the window", [](Desk& t) { scrollViewOf(*t.b).removeFromSuperview(); }},
    };
    for (auto const& c : cases) {
        Desk t(manualLoop);
        // The change happens within the first update over b. The second stop then sends the drag
        // another update, with the source or the destination already gone from the window.
        t.b->probe = [&](ProbedCanvas&, platform::DragOperationMask) {
            t.b->probe = nullptr;
            c.meanwhile(t);
        };
        dragBlock(*t.inA[0], {t.pastTheEndOfB(), t.pastTheEndOfB()});
        t.settle();
        EXPECT_EQ(t.a->blocks(), t.inA) << c.name;
        EXPECT_EQ(t.b->blocks(), t.inB) << c.name;
        EXPECT_EQ(t.desk.stepsRecorded, 0) << c.name;
    }

    // A source whose container is destroyed meanwhile offers nothing; nothing is dropped, nothing crashes.
    std::weak_ptr<BTBlock> gone = inA[0];
    b->probe = [&](ProbedCanvas&, platform::DragOperationMask) {
        b->probe = nullptr;
        // With the scroll view out of the window, the test's own references are what is left to
        // give up, so the canvas is destroyed in the middle of the drag.
        scrollViewOf(*a).removeFromSuperview();
        a.reset();
        inA.clear();
    };
    // The temporary from lock() keeps the dragged block alive until dragBlock returns, so its
    // container goes first. Afterwards nothing owns the block and the weak pointer expires.
    dragBlock(*gone.lock(), {pastTheEndOfB(), pastTheEndOfB()});
    settle();
    EXPECT_EQ(b->blocks(), inB);
    EXPECT_TRUE(gone.expired());
}

TEST_F(DragTest, ThePointerRestingNearAnEdgeScrollsTheCanvasTwoPointsPerUpdate)
{
    // Makes the row about 1100 points long in a view of 600, so the far end is not reached in the
    // few steps taken here.
    desk.fill(*a, {300, 300, 300});
    platform::EventScript script(*desk.window);
    script.mouseDown(*inA[0], Point {10, 25}).mouseDragged(*inA[0], Point {12, 25});
    auto& clip = *a->superview();
    // This is 10 points inside the right edge of the 600 visible, near enough to scroll.
    script.mouseDragged(clip, Point {590, 75});
    for (int i = 0; i < 5; ++i)
        script.periodic();
    std::vector<float> origins;
    // Set after most events are queued but before dispatch() runs them, so it sees every update.
    a->probe
        = [&](ProbedCanvas& canvas, platform::DragOperationMask) { origins.push_back(canvas.visibleRect().minX()); };
    script.mouseUp(clip, Point {590, 75}).dispatch();
    // Eight updates: the start over the block at 0, the arrival at the edge, five periodic events
    // and the release, with 2 points added by each one after the first.
    EXPECT_EQ(origins, (std::vector<float> {0, 2, 4, 6, 8, 10, 12, 14})) << "the first update is over the block";
}

TEST_F(DragTest, ABlockPickedUpAndLetGoWhileItsCanvasScrollsKeepsItsHalf)
{
    // It ends 10 points past the visible part; the press is 20 points inside the right edge of what shows.
    auto doubled = desk.fill<DoubleSizeBlock>(*a, {500})[0];
    auto& clip = *a->superview();
    std::vector<float> origins;
    a->probe
        = [&](ProbedCanvas& canvas, platform::DragOperationMask) { origins.push_back(canvas.visibleRect().minX()); };
    platform::EventScript script(*desk.window);
    // The block starts at 190, so the press is at 580 and the drag starts at 582, where the
    // release also comes: the pointer rests while the canvas moves. The start, the periodic event
    // and the release each scroll 2 points.
    script.mouseDown(*doubled, Point {390, 25}).mouseDragged(*doubled, Point {392, 25});
    script.periodic().mouseUp(clip, Point {582, 75}).dispatch();
    settle();
    EXPECT_EQ(origins, (std::vector<float> {2, 4, 6})) << "the canvas scrolled on every update";
    EXPECT_EQ(a->blocks(), (BlockList {inA[0], inA[1], inA[2], doubled}));
    EXPECT_EQ(doubled->position(), BTBlock::plusHalf) << "a canvas without minus values holds no block in both halves";
    EXPECT_EQ(doubled->frame().height(), 50);
}

// The document's side of the result container, for tests: writes down the sounds it is given.
struct ResultDocument : BTResultController {
    void resultContainerSoundBlockDropped(std::shared_ptr<BTSoundBlock> sound) override { given.push_back(sound); }
    std::vector<std::shared_ptr<BTSoundBlock>> given;
};

// Each call makes a new block with the same contents, so the tests can tell sounds apart only by
// identity.
std::shared_ptr<BTSoundBlock> sound()
{
    return BTSoundBlock::make(
        {BTLineBlock::make(0, 1)}, {BTLineBlock::make(1, 1)}, {BTLineBlock::make(0, 0)}, 100, 44100, 64);
}

class ResultDragTest : public DragTest {
protected:
    ResultDragTest()
    {
        result->setController(&controller);
        platform::UndoRegistrationPause pause(&desk.undo());
        // Setting the sound directly does not reach the controller: the tests expect to find in
        // its list only what was dropped.
        result->setSoundBlock(current);
        for (auto const& s : kept)
            keptSounds->addBlock(s);
    }
    // The window belongs to a base class and still holds the result container when the controller,
    // a member here, is destroyed. Detaching it first leaves the container no pointer to a dead
    // object.
    ~ResultDragTest() override { result->setController(nullptr); }

    ResultDocument controller;
    std::shared_ptr<BTResultContainer> result = desk.addResultContainer(Rect(650, 20, 300, 120));
    std::shared_ptr<BTToolbox> keptSounds = desk.addToolbox(Rect(10, 10, 600, 150), false);
    std::shared_ptr<BTSoundBlock> current = sound();
    std::vector<std::shared_ptr<BTSoundBlock>> kept {sound(), sound()};
};

// Taking out the old sound and moving in the new one form a single step, so one undo restores both
// the result and the toolbox.
TEST_F(ResultDragTest, ASoundDroppedOnTheResultReplacesTheOneThereAndGoesToTheDocument)
{
    EXPECT_EQ(current->frame(), Rect(10, 10, 280, 100)) << "both halves, as wide as the container less the margins";
    dragBlock(*kept[0], {over(*result, Point {150, 60})});
    settle();
    EXPECT_EQ(result->blocks(), (BlockList {kept[0]}));
    EXPECT_EQ(result->soundBlock(), kept[0]);
    EXPECT_EQ(controller.given, (std::vector<std::shared_ptr<BTSoundBlock>> {kept[0]}));
    EXPECT_EQ(kept[0]->frame(), Rect(10, 10, 280, 100));
    EXPECT_EQ(desk.stepsRecorded, 1);
    desk.undo().undo();
    settle();
    EXPECT_EQ(result->blocks(), (BlockList {current}));
    EXPECT_EQ(keptSounds->blocks(), (BlockList {kept[0], kept[1]}));
}

// The toolbox holds kept[0], kept[1] and the line, in that order. The first sound in the row wins,
// not the one that was pressed, and the other two leave the toolbox as well until undo brings them
// back.
TEST_F(ResultDragTest, OfSeveralDroppedBlocksTheFirstSoundStaysAndTheOthersGoAgain)
{
    auto line = desk.fill(*keptSounds, {50})[0];
    line->setSelected(true);
    kept[0]->setSelected(true);
    kept[1]->setSelected(true);
    dragBlock(*kept[1], {over(*result, Point {150, 60})});
    settle();
    EXPECT_EQ(result->blocks(), (BlockList {kept[0]}));
    EXPECT_EQ(controller.given, (std::vector<std::shared_ptr<BTSoundBlock>> {kept[0]}));
    EXPECT_TRUE(keptSounds->blocks().empty());
    desk.undo().undo();
    settle();
    EXPECT_EQ(keptSounds->blocks(), (BlockList {kept[0], kept[1], line}));
    EXPECT_EQ(result->blocks(), (BlockList {current}));
}

TEST_F(ResultDragTest, UndoGivesBackTheWidthsThatTheContainerDroppedOnFittedTheBlocksTo)
{
    struct Case {
        char const* name;
        std::shared_ptr<BTBlock> block;
        BTBlockContainer* onto;
        Point at;
        float fitted;
    };
    // The sound is fitted to 300 less 10 on either side; the block of 700 is cut to the 576 that
    // the toolbox of 600 has inside.
    Case const cases[] = {
        {"a sound fills the result", kept[0], result.get(), Point {150, 60}, 280},
        {"a wide block is narrowed to the toolbox's inside", desk.fill(*a, {700})[0], keptSounds.get(),
            Point {300, 100}, 576},
    };
    for (auto const& c : cases) {
        float width = c.block->width();
        auto* from = c.block->container();
        dragBlock(*c.block, {over(*c.onto, c.at)});
        settle();
        ASSERT_EQ(c.block->container(), c.onto) << c.name;
        EXPECT_EQ(c.block->width(), c.fitted) << c.name;
        desk.undo().undo();
        settle();
        ASSERT_EQ(c.block->container(), from) << c.name;
        EXPECT_EQ(c.block->width(), width) << c.name;
        // Redo fits the width again. The undo after it must still know the width from before the
        // first drop, not the fitted one, and it leaves the containers as the next case needs
        // them.
        desk.undo().redo();
        settle();
        EXPECT_EQ(c.block->width(), c.fitted) << c.name << ", redone";
        desk.undo().undo();
        settle();
        EXPECT_EQ(c.block->width(), width) << c.name << ", undone again";
    }
}

TEST_F(ResultDragTest, TheResultRefusesEveryDragThatDidNotStartOnASound)
{
    // A starting value that the check below rejects, so the test also fails if the probe never
    // runs.
    std::size_t subviewsWhilePassing = 99;
    b->probe = [&](ProbedCanvas&, platform::DragOperationMask) { subviewsWhilePassing = result->subviews().size(); };
    // The drag visits the result, leaves it for b, where the probe counts the result's subviews,
    // and is released over the result after all.
    dragBlock(*inA[0],
        {over(*result, Point {150, 60}), over(*result, Point {160, 60}), pastTheEndOfB(),
            over(*result, Point {150, 60})});
    settle();
    EXPECT_EQ(subviewsWhilePassing, 1u) << "no placeholder appeared there";
    EXPECT_EQ(result->blocks(), (BlockList {current}));
    EXPECT_EQ(a->blocks(), inA);
    EXPECT_TRUE(controller.given.empty());
}

} // namespace
