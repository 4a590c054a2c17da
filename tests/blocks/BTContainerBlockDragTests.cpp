/*
 * Plays whole drag gestures over container blocks and checks which container takes the drop.
 * SetUp() fixes the positions the points rely on; then a script presses, moves a little to start
 * the drag, moves over the target and releases, finish() runs the animations out, and block lists,
 * frames or the undo name are compared. A drop on a container block normally goes into its inner
 * canvas, but a dragged container block is never placed inside itself.
 */
#include <gtest/gtest.h>

#include "CanvasWorkspace.h"
#include "blocks/BTFadeBlock.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTLoopBlock.h"
#include "containers/BTDummyBlock.h"
#include "containers/BTToolbox.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/resources/LocalizedStrings.h"

using platform::Point;

namespace {

// A shown document window: a line block (at x 10) and a loop block (at x 60) on the canvas, the loop holding a
// line block 50 wide, so that its inner canvas spans x 100 to 150 of the canvas.
class ContainerBlockDrag : public testing::Test {
protected:
    void SetUp() override
    {
        w.window->show();
        line = w.add(BTLineBlock::make());
        loop = w.add(BTLoopBlock::make());
        inner = w.add(BTLineBlock::make(), loop->canvas());
    }
    platform::EventScript script() { return platform::EventScript(*w.window); }
    // Lets every animation run to its end.
    void finish() { runLoop.advanceFrames(30); }

    // Declared first so that it is destroyed last, after the workspace and the blocks whose
    // animations it runs.
    platform::ManualRunLoop runLoop;
    CanvasWorkspace w;
    std::shared_ptr<BTLineBlock> line;
    std::shared_ptr<BTLoopBlock> loop;
    std::shared_ptr<BTLineBlock> inner;
};

} // namespace

TEST_F(ContainerBlockDrag, ABlockDroppedOnTheInnerCanvasMovesInAndTheBlockGrowsAsOneStep)
{
    script()
        .mouseDown(*line, Point {20, 25})
        .mouseDragged(*line, Point {25, 25})
        .mouseDragged(*inner, Point {40, 25})
        .mouseUp(*inner, Point {40, 25})
        .dispatch();
    finish();
    EXPECT_EQ(loop->blocks(), (BlockList {inner, line})) << "after the inner block, on its right half";
    EXPECT_EQ(w.canvas->blocks(), (BlockList {loop}));
    // An empty loop block is 50 wide and grows by its contents: 50 + 50 + 50 = 150 with two line
    // blocks inside.
    EXPECT_EQ(loop->frame().width(), 150);
    EXPECT_EQ(loop->frame().origin.x, 10) << "the canvas closed up behind the line";
    EXPECT_EQ(w.undo().undoActionName(), platform::localizedString("BTMoveUndoActionName"));
    // A single undo takes back the move and the growth together, so the loop is 100 wide again.
    w.undo().undo();
    finish();
    EXPECT_EQ(w.canvas->blocks(), (BlockList {line, loop}));
    EXPECT_EQ(loop->blocks(), (BlockList {inner}));
    EXPECT_EQ(loop->frame().width(), 100);
}

TEST_F(ContainerBlockDrag, ADropOnAStripLandsInTheInnerCanvas)
{
    // The inner canvas starts 40 points into the loop block (x 100 against 60), so 5 lies on the
    // strip to its left.
    script()
        .mouseDown(*line, Point {20, 25})
        .mouseDragged(*line, Point {25, 25})
        .mouseDragged(*loop, Point {5, 25})
        .mouseUp(*loop, Point {5, 25})
        .dispatch();
    finish();
    EXPECT_EQ(loop->blocks(), (BlockList {line, inner})) << "left of the inner canvas: first";
}

TEST_F(ContainerBlockDrag, AContainerBlockDraggedOverItselfIsPlacedByTheCanvasAroundIt)
{
    // Points 60 and 80 lie over the loop's own inner canvas, which spans 40 to 90 of the block,
    // yet the drop has to go to the canvas around it.
    script()
        .mouseDown(*loop, Point {5, 25})
        .mouseDragged(*loop, Point {10, 25})
        .mouseDragged(*loop, Point {60, 25})
        .mouseDragged(*loop, Point {80, 25})
        .mouseUp(*loop, Point {80, 25})
        .dispatch();
    finish();
    EXPECT_EQ(loop->blocks(), (BlockList {inner})) << "never into its own canvas";
    EXPECT_EQ(w.canvas->blocks(), (BlockList {line, loop}));
    EXPECT_EQ(w.undo().undoActionName(), platform::localizedString("BTMoveUndoActionName"))
        << "the canvas around it took the drop";
    EXPECT_FALSE(loop->isHidden());
    EXPECT_EQ(w.canvas->dummyBlock(), nullptr);
}

TEST_F(ContainerBlockDrag, ANestedContainerBlockPassesTheDragOfItsOuterBlockOnToo)
{
    auto nested = w.add(BTFadeBlock::make(), loop->canvas());
    // The mouse ends over the nested block, which is itself inside the dragged one, so both have
    // to hand the drag outward.
    script()
        .mouseDown(*loop, Point {5, 25})
        .mouseDragged(*loop, Point {10, 25})
        .mouseDragged(*nested, Point {30, 25})
        .mouseDragged(*nested, Point {10, 25})
        .mouseUp(*nested, Point {10, 25})
        .dispatch();
    finish();
    EXPECT_EQ(nested->blocks(), BlockList {});
    EXPECT_EQ(loop->blocks(), (BlockList {inner, nested}));
    EXPECT_EQ(w.canvas->blocks(), (BlockList {line, loop}));
    EXPECT_EQ(w.undo().undoActionName(), platform::localizedString("BTMoveUndoActionName"))
        << "the canvas around both took the drop";
}

TEST_F(ContainerBlockDrag, ABlockDraggedOutOfTheInnerCanvasLeavesTheBlockNarrower)
{
    // The loop block spans x 60 to 160, so the drop at 165 on the outer canvas lies just right of
    // it and the dragged block goes last.
    script()
        .mouseDown(*inner, Point {20, 25})
        .mouseDragged(*inner, Point {25, 25})
        .mouseDragged(*w.canvas, Point {165, 125})
        .mouseUp(*w.canvas, Point {165, 125})
        .dispatch();
    finish();
    EXPECT_EQ(w.canvas->blocks(), (BlockList {line, loop, inner}));
    EXPECT_EQ(loop->blocks(), BlockList {});
    EXPECT_EQ(loop->frame().width(), 50);
    EXPECT_EQ(inner->frame().origin.x, 10 + 50 + 50);
}

TEST_F(ContainerBlockDrag, AContainerBlockTakesDropsOnlyWhereItsContainerWouldTakeThem)
{
    // Refusal comes first because it leaves the line block on the canvas for the second round; an
    // accepted drop carries it into the toolbox, which is then removed.
    for (bool accepts : {false, true}) {
        auto toolbox = BTToolbox::make(platform::Rect(0, 300, 600, 100));
        toolbox->setAcceptsDrop(accepts);
        w.window->contentView()->addSubview(toolbox);
        auto kept = w.add(BTLoopBlock::make(), *toolbox);
        script()
            .mouseDown(*line, Point {20, 25})
            .mouseDragged(*line, Point {25, 25})
            .mouseDragged(*kept, Point {45, 25})
            .mouseUp(*kept, Point {45, 25})
            .dispatch();
        finish();
        EXPECT_EQ(kept->blocks().size(), accepts ? 1u : 0u) << accepts;
        EXPECT_EQ(toolbox->blocks(), (BlockList {kept})) << accepts;
        toolbox->removeFromSuperview();
    }
}
