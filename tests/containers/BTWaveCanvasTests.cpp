/*
 * Checks the layout of a wave canvas, the index and position it proposes for a dragged block, and
 * the sound it gives. The fixture puts a canvas into a window whose controller has a document, so
 * that changes can reach an undo manager. addBlocks fills the canvas without leaving undo steps,
 * and the tests then compare frames worked out from the height 200, the middle at 100 and the
 * margin of 10.
 */
#include <gtest/gtest.h>

#include "../blocks/BlockTestSupport.h"
#include "blocks/BTLineBlock.h"
#include "containers/BTWaveCanvas.h"
#include "platform/controls/ScrollView.h"
#include "support/SampleReading.h"

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// A document window with a canvas 200 high, corner width 10.
class WaveCanvasTest : public testing::Test {
protected:
    WaveCanvasTest()
    {
        window->setContentView(platform::View::make());
        window->contentView()->addSubview(canvas);
        controller.setDocument(&document);
    }
    // Members are destroyed in reverse order, the document before the controller, so the
    // controller must let go of it first.
    ~WaveCanvasTest() override { controller.setDocument(nullptr); }
    // The position also picks the type: bothHalves makes a DoubleSizeBlock, other values a plain
    // block. Registration is paused until the function returns, so a test that counts undo steps
    // sees none from the filling.
    BlockList addBlocks(std::vector<int32_t> const& positions)
    {
        platform::UndoRegistrationPause pause(&document.undoManager());
        BlockList added;
        for (auto position : positions) {
            auto block = position == BTBlock::bothHalves ? DoubleSizeBlock::make() : BTBlock::make();
            block->setPosition(position);
            canvas->addBlock(block);
            added.push_back(block);
        }
        return added;
    }

    std::shared_ptr<platform::Window> window = platform::Window::make(Rect(0, 0, 800, 400));
    platform::WindowController controller {window};
    KeepingDocument document;
    std::shared_ptr<BTWaveCanvas> canvas = BTWaveCanvas::make(Rect(0, 0, 100, 200));
};

TEST_F(WaveCanvasTest, WithoutMinusValuesBlocksStandInOneRowCentredOnTheHeight)
{
    auto blocks = addBlocks({2, 2});
    blocks[1]->setWidth(70);
    // y is (200 - 50) / 2 = 75. The second block ends at 60 + 70 = 130, and the right margin makes
    // the width 140.
    EXPECT_EQ(blocks[0]->frame(), Rect(10, 75, 50, 50));
    EXPECT_EQ(blocks[1]->frame(), Rect(60, 75, 70, 50));
    EXPECT_EQ(canvas->frame().size, (Size {140, 200})) << "a margin of the corner width on both sides";
}

TEST_F(WaveCanvasTest, WithMinusValuesUpperBlocksStandOnTheMiddleLowerOnesHangAndDoubleOnesStraddle)
{
    canvas->setAllowsMinusValue(true);
    auto blocks = addBlocks({2, 3, 1});
    // With the middle at 100 the upper block spans y 100 to 150, the lower one 50 to 100 and the
    // double one 50 to 150.
    EXPECT_EQ(blocks[0]->frame(), Rect(10, 100, 50, 50));
    EXPECT_EQ(blocks[1]->frame(), Rect(60, 50, 50, 50));
    EXPECT_EQ(blocks[2]->frame(), Rect(110, 50, 50, 100));
}

TEST_F(WaveCanvasTest, TurningMinusValuesOffPutsEveryBlockUpAsOneUndoableChange)
{
    canvas->setAllowsMinusValue(true);
    auto blocks = addBlocks({3, 2, 3});
    // Several blocks change position within one cycle, and a single undo below has to bring them
    // back together.
    platform::RunLoop::main().performCycle([&] { canvas->setAllowsMinusValue(false); });
    for (auto const& block : blocks)
        EXPECT_EQ(block->position(), BTBlock::plusHalf);
    EXPECT_EQ(blocks[0]->frame().origin.y, 75);
    platform::RunLoop::main().performCycle([&] { canvas->setAllowsMinusValue(false); });
    // Had the second, unchanged setting recorded a step, this undo would take back that one and
    // the blocks would still be up.
    document.undoManager().undo();
    EXPECT_EQ(blocks[0]->position(), BTBlock::minusHalf);
    EXPECT_EQ(blocks[2]->position(), BTBlock::minusHalf);
    EXPECT_FALSE(document.undoManager().canUndo()) << "the same setting again records nothing";
}

TEST_F(WaveCanvasTest, TheProposedIndexGoesByHalvesOfTheBlocksAlongX)
{
    auto blocks = addBlocks({2, 2, 2});
    // The middles are at x 35, 110 and 185, and a pointer exactly on a middle already counts as
    // past it: 34.9 gives 0, 35 gives 1. The probes use y 20, outside the row at 75 to 125, so x
    // alone decides.
    blocks[1]->setWidth(100); // blocks span 10-60, 60-160, 160-210
    struct Case {
        float x;
        uint32_t index;
    };
    // clang-format off
    Case const cases[] = {
        {-5, 0}, {9.9f, 0}, {10, 0}, {34.9f, 0}, {35, 1}, {59.9f, 1},
        {60, 1}, {109.9f, 1}, {110, 2}, {185, 3}, {210, 3}, {900, 3},
    };
    // clang-format on
    auto probe = BTBlock::make();
    for (auto const& c : cases)
        EXPECT_EQ(canvas->proposedIndexOfBlock(*probe, Point {c.x, 20}), c.index) << "at x " << c.x;
}

TEST_F(WaveCanvasTest, TheProposedPositionFollowsTheHalfUnderThePointer)
{
    auto single = BTBlock::make();
    auto doubled = DoubleSizeBlock::make();
    EXPECT_EQ(canvas->proposedPositionOfBlock(*doubled, Point {20, 10}), BTBlock::plusHalf) << "no minus values";
    canvas->setAllowsMinusValue(true);
    EXPECT_EQ(canvas->proposedPositionOfBlock(*single, Point {20, 100}), BTBlock::plusHalf) << "exactly at half";
    EXPECT_EQ(canvas->proposedPositionOfBlock(*single, Point {20, 99.9f}), BTBlock::minusHalf);
    // A double block keeps both halves wherever the pointer is; without minus values, as above, it
    // is offered plusHalf.
    EXPECT_EQ(canvas->proposedPositionOfBlock(*doubled, Point {20, 190}), BTBlock::bothHalves);
}

TEST_F(WaveCanvasTest, InAScrollViewAShortCanvasFillsTheVisibleWidth)
{
    auto scrollView = platform::ScrollView::make(Rect(0, 0, 300, 200));
    window->contentView()->addSubview(scrollView);
    scrollView->setDocumentView(canvas);
    // No block has been added that could bring about a layout, so the test asks for one before it
    // reads the width.
    canvas->layoutBlocks();
    EXPECT_EQ(canvas->frame().size, (Size {300, 200})) << "empty";
    // Six blocks and two margins need 6 * 50 + 20 = 320, more than the visible 300. Five need 270,
    // and the canvas fills the view again.
    auto blocks = addBlocks({2, 2, 2, 2, 2, 2});
    EXPECT_EQ(canvas->frame().size.width, 320);
    blocks[0]->removeFromSuperview();
    EXPECT_EQ(canvas->frame().size.width, 300);
}

TEST_F(WaveCanvasTest, ItsSoundIsThatOfItsVisibleBlocksInOrder)
{
    platform::UndoRegistrationPause pause(&document.undoManager());
    auto rising = BTLineBlock::make(0, 1);
    auto hidden = BTLineBlock::make(1, 1);
    canvas->addBlock(rising);
    canvas->addBlock(hidden);
    hidden->setHidden(true);
    // The four samples climb from 0 in quarters, which is the rising line alone; the hidden block,
    // constantly 1, adds nothing.
    EXPECT_EQ(readAll(*canvas, 4), (std::vector<double> {0, 0.25, 0.5, 0.75}));
}

} // namespace
