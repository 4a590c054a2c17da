/*
 * Checks how a toolbox lays out its blocks, where it would put a dropped one, and which drags it
 * offers and takes. The layout tests fill a toolbox through the desk and compare frames that
 * follow from a margin and gap of 12 points. The index cases ask proposedIndexOfBlock directly,
 * with no drag running. The last two tests put the toolbox into a scroll view, where its height
 * follows its rows, and one of them plays a scripted mouse drag to make it scroll.
 */
#include <gtest/gtest.h>

#include "DragTestSupport.h"
#include "platform/host/offscreen/ManualRunLoop.h"

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// A toolbox 200 wide and 300 high in a document window, outside any scroll view.
class ToolboxTest : public testing::Test {
protected:
    ToolboxTest() { desk.window->contentView()->addSubview(toolbox); }
    BlockList fill(std::vector<float> widths) { return desk.fill(*toolbox, widths); }

    DocumentWindow desk {Point {0, 0}};
    std::shared_ptr<BTToolbox> toolbox = BTToolbox::make(Rect(0, 0, 200, 300));
};

TEST_F(ToolboxTest, BlocksStandInRowsFromTheTopWithTwelvePointsAroundThem)
{
    // Three blocks end at x 62, 124 and 186. A fourth would end at 248, past the inner edge 188,
    // so it starts a row at y 12 + 50 + 12 = 74.
    auto blocks = fill({50, 50, 50, 50});
    EXPECT_TRUE(toolbox->isFlipped());
    EXPECT_EQ(blocks[0]->frame().origin, (Point {12, 12}));
    EXPECT_EQ(blocks[1]->frame().origin, (Point {74, 12}));
    EXPECT_EQ(blocks[2]->frame(), Rect(136, 12, 50, 50)) << "ends at 186, within the inner right edge 188";
    EXPECT_EQ(blocks[3]->frame().origin, (Point {12, 74})) << "a new row";
    EXPECT_EQ(toolbox->frame().size, (Size {200, 300})) << "outside a scroll view its size stays";
}

TEST_F(ToolboxTest, ABlockWiderThanTheInsideIsNarrowedOnARowOfItsOwn)
{
    auto blocks = fill({50, 250, 50});
    // The inside is 200 less 12 on both sides, so 250 becomes 176. Nothing fits beside that, and
    // the last block goes to y 74 + 50 + 12 = 136.
    EXPECT_EQ(blocks[1]->frame(), Rect(12, 74, 176, 50));
    EXPECT_EQ(blocks[2]->frame().origin, (Point {12, 136})) << "only the previous block's height counts";
}

TEST_F(ToolboxTest, TheDropGoesBeforeOrAfterTheBlockWhoseSurroundHoldsThePointer)
{
    fill({50, 50, 50, 50}); // rows at y 12 (x 12, 74, 136) and y 74 (x 12)
    auto narrow = BTBlock::make();
    auto wide = BTBlock::make();
    // Beside a block of 50 and the gap of 12 it would need 212 points, more than the 176 inside.
    // That is why {30, 45} gives 1 although x 30 is in the left half: only the middle at y 37
    // counts.
    wide->setWidth(150); // it could not stand beside a block: halves go up and down
    struct Case {
        char const* name;
        BTBlock const* dragged;
        Point point;
        uint32_t index;
    };
    // clang-format off
    Case const cases[] = {
        {"left half of the first",         narrow.get(), {20, 30},   0},
        {"right half of the first",        narrow.get(), {60, 30},   1},
        {"in the gap, the second's left",  narrow.get(), {70, 30},   1},
        {"right half of the third",        narrow.get(), {190, 30},  3},
        {"in the third's surround",        narrow.get(), {150, 63},  2},
        {"past the first row, above the second", narrow.get(), {199, 30}, 3},
        {"on the second row, past its block", narrow.get(), {100, 100}, 4},
        {"upper half, too wide to stand beside", wide.get(), {30, 30}, 0},
        {"lower half, too wide to stand beside", wide.get(), {30, 45}, 1},
        {"below every row",                narrow.get(), {100, 250}, 4},
    };
    // clang-format on
    for (auto const& c : cases)
        EXPECT_EQ(toolbox->proposedIndexOfBlock(*c.dragged, c.point), c.index) << c.name;
}

TEST_F(ToolboxTest, ABlockToolboxOffersOnlyCopiesAndTheKeptSoundsToolboxTakesDrops)
{
    EXPECT_EQ(toolbox->dragOperationForSubBlock(), 49u);
    EXPECT_FALSE(toolbox->acceptsBlock(*BTBlock::make(), Point {}));
    toolbox->setDuplicateBlockWhenDragged(true);
    EXPECT_EQ(toolbox->dragOperationForSubBlock(), 1u);
    toolbox->setAcceptsDrop(true);
    EXPECT_TRUE(toolbox->acceptsBlock(*BTBlock::make(), Point {}));
    EXPECT_EQ(toolbox->proposedPositionOfBlock(*DoubleSizeBlock::make(), Point {}), BTBlock::plusHalf);
}

TEST(ToolboxInAScrollViewTest, ItKeepsItsWidthAndReachesAtLeastToTheBottomOfTheVisibleArea)
{
    DocumentWindow desk {Point {0, 0}};
    auto toolbox = desk.addToolbox(Rect(0, 0, 200, 150), false);
    EXPECT_EQ(toolbox->frame().size, (Size {200, 150})) << "empty";
    // The rows stand at y 12, 74 and 136. The lowest ends at 186, and the margin makes 198, now
    // more than the visible 150.
    auto blocks = desk.fill(*toolbox, std::vector<float>(7, 50)); // three rows
    EXPECT_EQ(toolbox->frame().size, (Size {200, 198})) << "12 below the lowest block";
    EXPECT_EQ(blocks[6]->frame().origin, (Point {12, 136}));
}

TEST(ToolboxInAScrollViewTest, APointerRestingNearItsBottomEdgeScrollsItDownDuringADrag)
{
    platform::ManualRunLoop loop;
    DocumentWindow desk {Point {0, 0}};
    auto kept = desk.addToolbox(Rect(10, 10, 200, 150), false);
    auto canvas = desk.addCanvas(Rect(10, 300, 600, 150));
    auto block = desk.fill(*canvas, {50})[0];
    // Twelve blocks make four rows, 260 points in a view of 150, so the scrolling below does not
    // run into the end.
    desk.fill(*kept, std::vector<float>(12, 50));
    auto& clip = *kept->superview();
    platform::EventScript script(*desk.window);
    script.mouseDown(*block, Point {10, 25}).mouseDragged(*block, Point {12, 25}).mouseDragged(clip, Point {100, 140});
    // The move onto the clip, three periodic updates and the release make five scrolls of 2
    // points, hence 10.
    for (int i = 0; i < 3; ++i)
        script.periodic();
    script.mouseUp(clip, Point {100, 140}).dispatch();
    EXPECT_EQ(kept->visibleRect().minY(), 10) << "2 points a move, a periodic update and the release";
}

} // namespace
