/*
 * Drives blocks with scripted mouse events and checks what a press turns into: a resize when it
 * lands on the tab (the last eight points of a resizable block), otherwise a flip on release or a
 * drag on the first move. Gestures are queued in an EventScript and run by dispatch(), after which
 * widths, selection and the undo stack are compared. Set-up has to leave that stack empty, by
 * pausing registration or clearing it, wherever a test goes on to count undo steps.
 */
#include <gtest/gtest.h>

#include "BlockTestSupport.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BlockList.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Scrolling.h"
#include "platform/event/Event.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/view/CursorRects.h"

using platform::Point;
using platform::Rect;

namespace {

// Remembers the drags it was asked to start instead of running them.
class DragRecordingBlock : public BTBlock {
public:
    static std::shared_ptr<DragRecordingBlock> make() { return std::make_shared<DragRecordingBlock>(); }
    std::vector<Point> dragsStartedAt;

protected:
    std::shared_ptr<BTBlock> makeBlockOfSameKind() const override { return make(); }
    // Only the start point is kept, in window coordinates; no drag is run, so a test can tell that
    // the gesture became a drag and where it began.
    void startDraggingWithEvent(platform::Event const& event) override
    {
        dragsStartedAt.push_back(event.locationInWindow());
    }
};

class BlockMouseTest : public testing::Test {
protected:
    // Set-up that records no undo.
    template <typename Block> std::shared_ptr<Block> add(std::shared_ptr<Block> block)
    {
        // Several tests end on canUndo() being false after undoing their own steps, which a step
        // left by the set-up would spoil.
        platform::UndoRegistrationPause pause(&workspace.undo());
        workspace.container->addBlock(block);
        return block;
    }
    platform::EventScript script() { return platform::EventScript(*workspace.window); }
    // Presses at x (block coordinates, halfway up), drags by dx in the given steps, and releases.
    void dragFrom(BTBlock& block, float x, std::vector<float> const& steps)
    {
        auto s = script();
        s.mouseDown(block, Point {x, 25});
        // The steps are relative and add up: from x 45, {10, -5, 25} gives drags at 55, 50 and 75.
        // With no steps the release comes at the press point.
        float at = x;
        for (float step : steps) {
            at += step;
            s.mouseDragged(block, Point {at, 25});
        }
        s.mouseUp(block, Point {at, 25}).dispatch();
    }
    std::string undoName() { return workspace.undo().undoActionName(); }
    static std::string text(char const* key) { return platform::localizedString(key); }

    Workspace workspace;
};

// Blocks are 50 wide, so the tab covers x 42 up to 50, and 42 itself belongs to it. The drag of 10
// makes a resized block 60 wide; in the other cases it stays at 50 and one drag starts instead.
TEST_F(BlockMouseTest, OnlyThePressInTheLastEightPointsOfAResizableBlockResizes)
{
    struct Case {
        char const* name;
        float x;
        bool resizable;
        bool resizes;
    };
    Case const cases[] = {
        {"at the tab's left edge", 42, true, true},
        {"at its right end", 49.5f, true, true},
        {"just left of the tab", 41.5f, true, false},
        {"in the middle", 20, true, false},
        {"on the tab of a block that isn't resizable", 45, false, false},
    };
    for (auto const& c : cases) {
        auto block = add(DragRecordingBlock::make());
        block->setResizable(c.resizable);
        dragFrom(*block, c.x, {10});
        EXPECT_EQ(block->width(), c.resizes ? 60 : 50) << c.name;
        EXPECT_EQ(block->dragsStartedAt.size(), c.resizes ? 0u : 1u) << c.name << ": waits for a click or a drag";
        EXPECT_FALSE(block->flipped()) << c.name;
        block->removeFromSuperview();
    }
}

TEST_F(BlockMouseTest, TheResizeCursorShowsOverTheLastEightPointsOfAResizableBlockOnly)
{
    auto host = std::make_unique<RecordingHost>();
    auto* recorder = host.get();
    // Installed before the block is added, so the count of 1 below covers the adding as well as
    // the change.
    workspace.window->setHost(std::move(host));
    auto block = add(BTBlock::make());
    auto cursorAt = [&](float x) {
        auto rects = platform::CursorRects::gather(*workspace.window->contentView());
        return rects.cursorAtPoint(block->convertPointToView(Point {x, 25}, nullptr));
    };
    for (float x : {42.0f, 45.0f, 49.5f})
        EXPECT_EQ(cursorAt(x), platform::Cursor::resizeLeftRightCursor()) << x;
    // 50 is the block's right edge and already outside it, so the tab is the half-open range from
    // 42 to 50.
    for (float x : {41.5f, 20.0f, 50.0f})
        EXPECT_EQ(cursorAt(x), std::nullopt) << x;

    block->setResizable(false);
    EXPECT_EQ(recorder->cursorRectChanges, 1) << "the window is told to ask again";
    EXPECT_EQ(cursorAt(45), std::nullopt);
    block->setResizable(false);
    EXPECT_EQ(recorder->cursorRectChanges, 1);
}

TEST_F(BlockMouseTest, AClickFlipsAndASecondClickFlipsBack)
{
    auto block = add(BTLineBlock::make(0.25, 1.0));
    script().click(*block, Point {20, 25}).dispatch();
    EXPECT_TRUE(block->flipped());
    EXPECT_EQ(block->leftValue(), 1.0);
    EXPECT_EQ(undoName(), text("BTFlipUndoActionName"));
    script().click(*block, Point {20, 25}).dispatch();
    EXPECT_FALSE(block->flipped());
    workspace.undo().undo();
    EXPECT_TRUE(block->flipped());
    workspace.undo().undo();
    EXPECT_FALSE(block->flipped());
    EXPECT_FALSE(workspace.undo().canUndo()) << "one step per click";
}

TEST_F(BlockMouseTest, AClickLeavesTheSelectionAlone)
{
    auto blocks = workspace.addBlocks(2);
    blocks[0]->setSelected(true);
    script().click(*blocks[1], Point {20, 25}).dispatch();
    EXPECT_TRUE(blocks[0]->isSelected());
    EXPECT_FALSE(blocks[1]->isSelected());
}

TEST_F(BlockMouseTest, AMoveWithTheButtonDownStartsADragAndFlipsNothing)
{
    auto block = add(DragRecordingBlock::make());
    dragFrom(*block, 20, {5, 5});
    ASSERT_EQ(block->dragsStartedAt.size(), 1u);
    // The press is at 20 and the first drag 5 further, so 25 is the recorded point; the second
    // drag, at 30, starts nothing more.
    EXPECT_EQ(block->dragsStartedAt[0], block->convertPointToView(Point {25, 25}, nullptr)) << "from the first drag";
    EXPECT_FALSE(block->flipped());
    EXPECT_FALSE(workspace.undo().canUndo());
    EXPECT_EQ(workspace.window->queuedEventCount(), 0u) << "the rest of the gesture goes to the drag's owner";
}

TEST_F(BlockMouseTest, TheWidthFollowsTheMouseAndIsOneUndoStep)
{
    auto block = add(BTBlock::make());
    auto after = add(BTBlock::make());
    // The width changes by the mouse's travel: 50 + 10 - 5 + 25 = 80, in one undo step although
    // the mouse moved three times.
    dragFrom(*block, 45, {10, -5, 25});
    EXPECT_EQ(block->width(), 80);
    EXPECT_EQ(after->frame().origin.x, block->frame().maxX()) << "the container lays out as the width changes";
    EXPECT_EQ(undoName(), text("BTChangeWidthUndoActionName"));
    workspace.undo().undo();
    EXPECT_EQ(block->width(), 50);
    EXPECT_FALSE(workspace.undo().canUndo());
    workspace.undo().redo();
    EXPECT_EQ(block->width(), 80);
}

TEST_F(BlockMouseTest, ABlockResizedWhileItGlidesIsOneUndoStepBackToTheWidthItWasHeadingFor)
{
    platform::ManualRunLoop loop;
    auto block = add(BTBlock::make());
    {
        platform::UndoRegistrationPause pause(&workspace.undo());
        block->setFrameOrigin(Point {200, 0}, Animate::Yes);
        block->setWidth(70); // joins the glide: the frame is still 50 wide
    }
    // The drag adds to the width the block is heading for, not to the 50 it shows: 70 + 30 = 100.
    // Undo therefore goes back to 70.
    dragFrom(*block, 45, {30});
    loop.advanceFrames(20);
    EXPECT_EQ(block->width(), 100);
    EXPECT_EQ(undoName(), text("BTChangeWidthUndoActionName"));
    workspace.undo().undo();
    loop.advanceFrames(20);
    EXPECT_EQ(block->width(), 70);
}

TEST_F(BlockMouseTest, PressingTheTabAndReleasingRecordsNothing)
{
    auto block = add(BTBlock::make());
    dragFrom(*block, 45, {});
    // Moving out and back ends at the starting width of 50, so there is nothing to undo even
    // though the mouse asked for 60 on the way.
    dragFrom(*block, 45, {10, -10});
    EXPECT_EQ(block->width(), 50);
    EXPECT_FALSE(workspace.undo().canUndo());
}

TEST_F(BlockMouseTest, ShrinkingStopsAtTheMinimumWidth)
{
    auto block = add(BTLineBlock::make());
    dragFrom(*block, 45, {-100});
    EXPECT_EQ(block->width(), 20);
    workspace.undo().undo();
    EXPECT_EQ(block->width(), 50);
}

TEST_F(BlockMouseTest, ASelectionIsResizedAsOneWithEachBlockKeepingItsShare)
{
    auto blocks = workspace.addBlocks(4);
    blocks[2]->setWidth(100);
    blocklist::setSelected({blocks[0], blocks[1], blocks[2]}, true);
    workspace.undo().removeAllActions();
    // The total of 50 + 50 + 100 = 200 grows by the mouse's 100 to 300. A block with a quarter of
    // the old total gets 75 and the one with half gets 150.
    dragFrom(*blocks[1], 45, {40, 60});
    EXPECT_EQ(blocks[0]->width(), 75);
    EXPECT_EQ(blocks[1]->width(), 75);
    EXPECT_EQ(blocks[2]->width(), 150);
    EXPECT_EQ(blocks[3]->width(), 50) << "not selected";
    EXPECT_TRUE(blocks[0]->isSelected());
    workspace.undo().undo();
    EXPECT_EQ(blocklist::width({blocks[0], blocks[1], blocks[2]}), 200);
    EXPECT_FALSE(workspace.undo().canUndo());
}

// A block that stops at its minimum width on the way changes the shares: 20 and 50 become 20 and 21.43 at a total
// of 30, and back at the total of 70 they stand at 33.79 and 36.21. Undo gives each block its own width back.
TEST_F(BlockMouseTest, UndoOfASharedResizeGivesEveryBlockItsOwnWidthBack)
{
    struct Case {
        char const* name;
        std::vector<float> steps;
    };
    Case const cases[] = {
        {"back to the starting total", {-40, 40}},
        {"to another total", {-40, 60}},
    };
    for (auto const& c : cases) {
        // A workspace per case starts with an undo stack of its own; the fixture's add() works on
        // the fixture's workspace, so the pause is repeated here.
        Workspace w;
        auto narrow = BTLineBlock::make();
        auto wide = BTLineBlock::make();
        {
            platform::UndoRegistrationPause pause(&w.undo());
            narrow->setWidth(20);
            w.container->addBlock(narrow);
            w.container->addBlock(wide);
        }
        blocklist::setSelected({narrow, wide}, true);
        auto s = platform::EventScript(*w.window);
        s.mouseDown(*wide, Point {45, 25});
        float at = 45;
        for (float step : c.steps)
            s.mouseDragged(*wide, Point {at += step, 25});
        s.mouseUp(*wide, Point {at, 25}).dispatch();
        float narrowAfter = narrow->width();
        float wideAfter = wide->width();
        // Changed shares give the narrow block 33.79 at a total of 70, or about 43.45 at 90. Had
        // the shares held, it would have 20 or about 25.7, so 30 tells the two apart.
        ASSERT_GT(narrowAfter, 30) << c.name << ": the shares changed";
        ASSERT_TRUE(w.undo().canUndo()) << c.name;
        w.undo().undo();
        EXPECT_EQ(narrow->width(), 20) << c.name;
        EXPECT_EQ(wide->width(), 50) << c.name;
        // Redo must bring back the recorded widths too, since sharing the total out afresh from 20
        // and 50 would give different ones.
        w.undo().redo();
        EXPECT_EQ(narrow->width(), narrowAfter) << c.name;
        EXPECT_EQ(wide->width(), wideAfter) << c.name;
    }
}

TEST_F(BlockMouseTest, ResizingAnUnselectedBlockDeselectsTheOthers)
{
    auto blocks = workspace.addBlocks(3);
    blocklist::setSelected({blocks[0], blocks[1]}, true);
    // The press on an unselected block also clears the selection, so the 30 goes to this block
    // alone.
    dragFrom(*blocks[2], 45, {30});
    EXPECT_EQ(blocks[2]->width(), 80);
    EXPECT_EQ(blocks[0]->width(), 50);
    EXPECT_TRUE(workspace.container->selectedBlocks().empty());
}

TEST_F(BlockMouseTest, TheVisiblePartOfAScrolledContainerStaysWhereItWasWhileItGrowsAndShrinks)
{
    auto scrollView = platform::ScrollView::make(platform::Rect(0, 0, 200, 120));
    workspace.window->contentView()->addSubview(scrollView);
    scrollView->setDocumentView(workspace.container);
    auto blocks = workspace.addBlocks(10);
    platform::scrollPoint(*workspace.container, Point {200, 0});
    dragFrom(*blocks[5], 45, {30, -60, 80});
    EXPECT_EQ(blocks[5]->width(), 100);
    // Block 5 goes 50, 80, 20, 100. Nine blocks of 50 and this one make 550, and the container is
    // 20 wider than its blocks.
    EXPECT_EQ(workspace.container->frame().width(), 570);
    EXPECT_EQ(scrollView->documentVisibleRect().origin, (Point {200, 0}));

    // Scrolled to the far end, a shrink leaves as much visible as the container still has.
    platform::scrollPoint(*workspace.container, Point {370, 0});
    // Before the drag 370 to 570 is visible, up to the container's end. At 540 wide the last full
    // 200 points start at 340, so the origin has to move back.
    dragFrom(*blocks[8], 45, {-30});
    EXPECT_EQ(workspace.container->frame().width(), 540);
    EXPECT_EQ(scrollView->documentVisibleRect(), Rect(340, 0, 200, 120));
}

TEST(BlockMouseWithoutDocumentTest, ABlockInAWindowWithoutDocumentStillFlipsAndResizes)
{
    auto window = platform::Window::make(platform::Rect(0, 0, 300, 100));
    window->setContentView(platform::View::make());
    auto block = BTBlock::make();
    window->contentView()->addSubview(block);
    platform::EventScript(*window).click(*block, Point {20, 25}).dispatch();
    EXPECT_TRUE(block->flipped());
    platform::EventScript(*window)
        .mouseDown(*block, Point {45, 25})
        .mouseDragged(*block, Point {75, 25})
        .mouseUp(*block, Point {75, 25})
        .dispatch();
    EXPECT_EQ(block->width(), 80);
}

} // namespace
