/*
 * Checks line and sine blocks, whose curve runs from a left to a right value, and the behaviour
 * they share. An outline is compared point by point: a bottom corner, the curve, and the other
 * bottom corner. Drawing is checked by single pixels, while flipping, copying and redrawing are
 * checked through the values and the window's dirty rectangles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BlockTestSupport.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTSineBlock.h"
#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFocus.h"
#include "util/BTBlockException.h"

using platform::Point;
using Outline = std::vector<Point>;

namespace {

TEST(BTLineBlockTest, OutlineIsTheAreaUnderTheLine)
{
    // Values scale to the height less one and x runs to the width less one, so in a block 50 high
    // 0.25 lies at 0.25 * 49 = 12.25, and a width of 80 ends at x 79.
    struct Case {
        char const* name;
        double left, right;
        float width;
        Outline expected;
    };
    // clang-format off
    Case const cases[] = {
        {"new block",       0.0,  1.0, 50, {{0, 0}, {0, 0},    {49, 49},    {49, 0}}},
        {"level at half",   0.5,  0.5, 50, {{0, 0}, {0, 24.5}, {49, 24.5},  {49, 0}}},
        {"falling, wider",  1.0, 0.25, 80, {{0, 0}, {0, 49},   {79, 12.25}, {79, 0}}},
    };
    // clang-format on
    for (auto const& c : cases) {
        auto block = BTLineBlock::make(c.left, c.right);
        block->setWidth(c.width);
        EXPECT_EQ(block->outline(), c.expected) << c.name;
    }
}

TEST(BTSineBlockTest, ARisingQuarterHasOnePointForEveryTwoPointsOfWidth)
{
    auto outline = BTSineBlock::make()->outline();
    ASSERT_EQ(outline.size(), 25u + 2);
    EXPECT_EQ(outline.front(), (Point {0, 0}));
    EXPECT_EQ(outline.back(), (Point {49, 0}));
    for (int i = 0; i < 25; ++i) {
        auto p = outline[std::size_t(i) + 1];
        // The comparison is exact, so the arithmetic here has to round as the block's own does: x
        // in float, y in double and narrowed at the end.
        EXPECT_EQ(p.x, float(i) * 49.0f / 24.0f) << i;
        EXPECT_EQ(p.y, float(49.0 * std::sin(i * 1.5707963267948966 / 24))) << i;
    }
    EXPECT_EQ(outline[25], (Point {49, 49}));
}

TEST(BTSineBlockTest, AFallingQuarterIsFlatAtItsStart)
{
    auto outline = BTSineBlock::make(1.0, 0.25)->outline();
    ASSERT_EQ(outline.size(), 27u);
    EXPECT_EQ(outline[1], (Point {0, 49}));
    EXPECT_EQ(outline[25], (Point {49, 12.25}));
    float startDrop = outline[1].y - outline[2].y;
    float endDrop = outline[24].y - outline[25].y;
    // For a cosine quarter the first of the 24 steps drops about 0.08 and the last about 2.4, so a
    // factor of ten tells the flat end from the steep one.
    EXPECT_LT(startDrop * 10, endDrop);
}

TEST(BTSineBlockTest, ANarrowBlockStillHasBothEndsOfItsCurve)
{
    for (float width : {0.0f, 0.5f, 1.0f, 2.0f}) {
        auto block = BTSineBlock::make();
        block->setMinWidth(0);
        block->setWidth(width);
        for (auto p : block->outline())
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << width;
        // One point for every two of width would leave fewer than two here, and spacing a single
        // one would divide by zero; two corners and two curve points are the least.
        EXPECT_GE(block->outline().size(), 4u) << width;
    }
}

TEST(BTCurveBlockTest, FlippingSwapsTheValuesAndUndoSwapsThemBack)
{
    Workspace workspace;
    auto block = BTLineBlock::make(0.25, 1.0);
    workspace.container->addBlock(block);
    workspace.act([&] { block->setFlipped(true); });
    EXPECT_EQ(block->leftValue(), 1.0);
    EXPECT_EQ(block->rightValue(), 0.25);
    workspace.act([&] { block->setFlipped(true); });
    EXPECT_EQ(block->leftValue(), 1.0) << "the same flag changes nothing";
    workspace.act([&] { block->setFlipped(false); });
    EXPECT_EQ(block->leftValue(), 0.25);
    workspace.undo().undo();
    // Two undos suffice for three act() calls, because the repeated flag recorded nothing.
    workspace.undo().undo();
    EXPECT_FALSE(block->flipped());
    EXPECT_EQ(block->leftValue(), 0.25);
    EXPECT_EQ(block->rightValue(), 1.0);
}

TEST(BTCurveBlockTest, ACopyOfAFlippedSineHasTheSwappedValues)
{
    auto block = BTSineBlock::make(0.0, 0.75);
    block->setFlipped(true);
    // After the flip the values are 0.75 and 0.0, and the left one is then overwritten. A copy
    // that took these values and then flipped itself would end up with 0.0 and 0.5.
    block->setLeftValue(0.5);
    auto copy = std::dynamic_pointer_cast<BTSineBlock>(block->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->flipped());
    EXPECT_EQ(copy->leftValue(), 0.5);
    EXPECT_EQ(copy->rightValue(), 0.0);
}

TEST(BTCurveBlockTest, ValuesChangeWithoutARedraw)
{
    Workspace workspace;
    auto block = BTLineBlock::make();
    workspace.container->addBlock(block);
    // Empties what adding the block left behind, so only later changes count.
    workspace.window->takeDirtyRects();
    block->setLeftValue(0.5);
    block->setRightValue(0.5);
    EXPECT_TRUE(workspace.window->dirtyRects().empty());
    block->setSelected(true);
    EXPECT_FALSE(workspace.window->dirtyRects().empty()) << "a change that shows does redraw";
}

TEST(BTCurveBlockTest, CurvesStandInOneHalfOnly)
{
    for (std::shared_ptr<BTBlock> block :
        {std::shared_ptr<BTBlock>(BTLineBlock::make()), std::shared_ptr<BTBlock>(BTSineBlock::make())}) {
        EXPECT_THROW(block->setPosition(BTBlock::bothHalves), BTBlockException);
        EXPECT_EQ(block->position(), BTBlock::plusHalf);
        EXPECT_EQ(block->frame().size.height, 50);
    }
}

TEST(BTCurveBlockTest, TheAreaUnderTheCurveIsFilledAndHangsFromTheTopInTheMinusHalf)
{
    using Pixel = platform::BitmapImageRep::Pixel;
    Pixel const red {255, 0, 0, 255};
    Pixel const none {};
    for (std::shared_ptr<BTCurveBlock> block :
        {std::shared_ptr<BTCurveBlock>(BTLineBlock::make()), std::shared_ptr<BTCurveBlock>(BTSineBlock::make())}) {
        block->setColor(platform::Color::colorWithDeviceRed(1, 0, 0, 1));
        DrawnContent plus(*block);
        // At x 40 the rising curve is well above y 5, and at x 5 it is far below y 45. In the
        // minus half the same points are mirrored to y 44 and y 4.
        EXPECT_EQ(plus.at(40, 5), red);
        EXPECT_EQ(plus.at(5, 45), none);
        auto edge = plus.at(49, 20); // the stroke centred on x = 49 covers half of this pixel
        EXPECT_EQ(edge, (Pixel {0, 0, 0, edge.alpha})) << "stroked in black along its right edge";
        EXPECT_GT(edge.alpha, 100);
        block->setPosition(BTBlock::minusHalf);
        DrawnContent minus(*block);
        EXPECT_EQ(minus.at(40, 44), red);
        EXPECT_EQ(minus.at(5, 4), none);
    }
}

} // namespace
