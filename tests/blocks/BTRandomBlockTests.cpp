/*
 * Checks the random block, which stores a list of nodes between -1 and 1 and uses the first ones
 * for its outline, its drawing and its sound. The randomness decides how many are used, so moving
 * the slider changes the shape without touching the stored nodes, while a click replaces them. New
 * nodes come from one shared sequence; a test that predicts them copies that sequence first and
 * replays the same values from the copy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BlockTestSupport.h"
#include "blocks/BTRandomBlock.h"
#include "platform/controls/Slider.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/resources/LocalizedStrings.h"
#include "support/SampleReading.h"
#include "synthesis/BTRandomSequence.h"

using platform::Point;
using platform::Rect;
using Outline = std::vector<Point>;

namespace {

// Maps 0 to -1 and 2147483647 to 1. The argument is a reference because the call has to move the
// caller's sequence on by one value; starting with 2.0 keeps the product in double, where it
// cannot overflow an int.
double nodeFrom(BTRandomSequence& sequence)
{
    return 2.0 * sequence.next() / 2147483647 - 1.0;
}

// A random block in a document window, whose steps are recorded for undo.
struct RandomBlockInWorkspace {
    RandomBlockInWorkspace()
    {
        // Adding the block must not be recorded, or the tests could not use canUndo() to show that
        // a change left exactly one step.
        platform::UndoRegistrationPause pause(&workspace.undo());
        workspace.container->addBlock(block);
    }
    std::string undoName() { return workspace.undo().undoActionName(); }

    Workspace workspace;
    std::shared_ptr<BTRandomBlock> block = BTRandomBlock::make();
};

} // namespace

TEST(BTRandomBlockTest, ANewBlockRollsTheNextTwoHundredValuesOfTheSharedSequenceAndUsesFortyOne)
{
    // A copy, taken before the block is made: making it advances the shared sequence, and the copy
    // then yields the same 200 values.
    BTRandomSequence expected = BTRandomSequence::shared();
    auto block = BTRandomBlock::make();
    ASSERT_EQ(block->nodes().size(), 200u);
    for (std::size_t i = 0; i < 200; ++i)
        ASSERT_EQ(block->nodes()[i], nodeFrom(expected)) << "node " << i;
    EXPECT_EQ(block->randomness(), 0.2f);
    EXPECT_EQ(block->nodeCount(), 41u);
    EXPECT_EQ(block->frame(), Rect(0, 0, 300, 50));
    EXPECT_EQ(block->minWidth(), 55);
    EXPECT_TRUE(block->isResizable());
    EXPECT_TRUE(block->allowsDoubleSize());
    EXPECT_EQ(block->randomnessSlider().doubleValue(), 0.2f);
    EXPECT_EQ(block->helpAnchor(), "Random Block Help");
}

TEST(BTRandomBlockTest, TheRandomnessStaysBetweenZeroAndOneAndSetsHowManyNodesAreUsed)
{
    // The counts agree with 2 + 198 * randomness, rounded down: 0.2 gives 41.6 and so 41, 0.5
    // gives 101 and 1 the full 200.
    struct Case {
        float given, kept;
        uint32_t nodeCount;
    };
    // clang-format off
    Case const cases[] = {
        {0.0f,  0.0f,  2},
        {0.2f,  0.2f,  41},
        {0.5f,  0.5f,  101},
        {1.0f,  1.0f,  200},
        {-0.5f, 0.0f,  2},
        {1.5f,  1.0f,  200},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 2},
        {std::numeric_limits<float>::infinity(),  1.0f, 200},
    };
    // clang-format on
    auto block = BTRandomBlock::make();
    // One block goes through the cases, so a case starts from what the one before it kept: NaN
    // follows a kept 1.0, and the 0.0 shows that it was really set.
    for (auto const& c : cases) {
        block->setRandomness(c.given);
        EXPECT_EQ(block->randomness(), c.kept) << c.given;
        EXPECT_EQ(block->nodeCount(), c.nodeCount) << c.given;
    }
}

TEST(BTRandomBlockTest, TheOutlineRunsThroughTheUsedNodesInEveryPosition)
{
    // In one half the size of a node counts and its sign does not: -1.0 reaches 49. In both halves
    // nodes swing about y 50 by 49.5, so 0.5 lies at 74.75 and -1.0 at 0.5. With a randomness of 0
    // two nodes are used; with 1 the count is 200, but the outline stops at the nodes there are,
    // so three are spread over x 0, 149.5 and 299.
    struct Case {
        char const* name;
        std::vector<double> nodes;
        float randomness;
        int32_t position;
        Outline expected;
    };
    // clang-format off
    Case const cases[] = {
        {"plus half: sizes up from the bottom", {0.5, -1.0, 0.3}, 0.0f, BTBlock::plusHalf,
            {{0, 0}, {0, 24.5f}, {299, 49}, {299, 0}}},
        {"minus half: the same, drawn upside down", {0.5, -1.0, 0.3}, 0.0f, BTBlock::minusHalf,
            {{0, 0}, {0, 24.5f}, {299, 49}, {299, 0}}},
        {"both halves: about the centre line", {0.5, -1.0, 0.3}, 0.0f, BTBlock::bothHalves,
            {{0, 50}, {0, 74.75f}, {299, 0.5f}, {299, 50}}},
        {"fewer nodes stored than counted", {0.5, -1.0, 0.25}, 1.0f, BTBlock::plusHalf,
            {{0, 0}, {0, 24.5f}, {149.5f, 49}, {299, 12.25f}, {299, 0}}},
        {"a single node", {0.5}, 1.0f, BTBlock::plusHalf, {{0, 0}, {0, 24.5f}, {299, 0}}},
        {"no nodes", {}, 1.0f, BTBlock::bothHalves, {{0, 50}, {299, 50}}},
    };
    // clang-format on
    for (auto const& c : cases) {
        auto block = BTRandomBlock::make(c.nodes, c.randomness);
        block->setPosition(c.position);
        EXPECT_EQ(block->outline(), c.expected) << c.name;
    }
}

TEST(BTRandomBlockTest, TheShapeRisesFromTheBottomHangsFromTheTopOrSwingsAboutTheMiddle)
{
    using Pixel = platform::BitmapImageRep::Pixel;
    Pixel const red {255, 0, 0, 255};
    Pixel const none {};
    auto rising = BTRandomBlock::make({0.0, 1.0}, 0.0f);
    rising->setColor(platform::Color::colorWithDeviceRed(1, 0, 0, 1));
    DrawnContent plus(*rising);
    // The outline rises from 0 to 49 across 299, so it is near 46 at x 280 and near 3 at x 20.
    EXPECT_EQ(plus.at(280, 5), red);
    EXPECT_EQ(plus.at(20, 40), none);
    rising->setPosition(BTBlock::minusHalf);
    DrawnContent minus(*rising);
    EXPECT_EQ(minus.at(280, 44), red) << "the mirror image of the plus half";
    EXPECT_EQ(minus.at(20, 9), none);

    auto swinging = BTRandomBlock::make({-1.0, 1.0}, 0.0f);
    swinging->setColor(platform::Color::colorWithDeviceRed(1, 0, 0, 1));
    swinging->setPosition(BTBlock::bothHalves);
    DrawnContent both(*swinging);
    // At x 20 the node line is near -0.87, a y of about 7, so the fill runs from there up to the
    // centre at 50; at x 280 it runs from 50 up to about 93.
    EXPECT_EQ(both.at(20, 30), red) << "below the centre line at the start";
    EXPECT_EQ(both.at(20, 70), none);
    EXPECT_EQ(both.at(280, 70), red) << "above it at the end";
    EXPECT_EQ(both.at(280, 30), none);
}

TEST(BTRandomBlockTest, TheSliderGrowsWithTheBlockAndTheHelpButtonStaysAtTheBottomLeft)
{
    auto block = BTRandomBlock::make();
    auto const& slider = block->randomnessSlider();
    float const thickness = platform::Slider::thicknessForControlSize(platform::ControlSize::Mini);
    EXPECT_EQ(slider.frame(), Rect(5, 5, thickness, 40));
    EXPECT_TRUE(slider.isVertical());
    block->setPosition(BTBlock::bothHalves);
    EXPECT_EQ(slider.frame(), Rect(5, 5, thickness, 90));
    auto help = block->subviews().back();
    EXPECT_EQ(help->frame().origin, (Point {5 + thickness + 5, 0}));
}

TEST(BTRandomBlockTest, ItsSoundUsesTheFirstNodesWithTheSignsOfItsPosition)
{
    struct Case {
        int32_t position;
        std::vector<double> expected;
    };
    // clang-format off
    Case const cases[] = {
        {BTBlock::plusHalf,   {1.0, 1.0}},
        {BTBlock::minusHalf,  {-1.0, -1.0}},
        {BTBlock::bothHalves, {-1.0, 1.0}},
    };
    // clang-format on
    for (auto const& c : cases) {
        // The last two nodes lie beyond the count of 2 and must not be heard.
        auto block = BTRandomBlock::make({-1.0, 1.0, 0.0, 0.5}, 0.0f);
        block->setPosition(c.position);
        EXPECT_EQ(readAll(*block, 2), c.expected) << c.position;
    }
    auto block = BTRandomBlock::make({0.0, 1.0, -1.0, 0.0}, 0.01f); // 3.98, so the first three nodes
    ASSERT_EQ(block->nodeCount(), 3u);
    block->setPosition(BTBlock::bothHalves);
    // Five samples over three nodes fall on positions 0, 0.5, 1, 1.5 and 2, with straight lines
    // between: halfway from 1 to -1 gives 0.
    EXPECT_EQ(readAll(*block, 5), (std::vector<double> {0.0, 0.5, 1.0, 0.0, -1.0}));
}

TEST(BTRandomBlockTest, ACopyHasTheSameShapeAndItsOwnSliderAndDrawsNothingFromTheSequence)
{
    auto block = BTRandomBlock::make();
    block->setRandomness(0.6f);
    block->setPosition(BTBlock::bothHalves);
    BTRandomSequence before = BTRandomSequence::shared();
    auto copy = std::dynamic_pointer_cast<BTRandomBlock>(block->copy());
    ASSERT_NE(copy, nullptr);
    // Both sequences give the same next value only if copying rolled nothing. The check itself
    // moves the shared sequence on by one.
    EXPECT_EQ(BTRandomSequence::shared().next(), before.next());
    EXPECT_EQ(copy->nodes(), block->nodes());
    EXPECT_EQ(copy->randomness(), 0.6f);
    EXPECT_EQ(copy->outline(), block->outline());
    copy->setRandomness(0.1f);
    EXPECT_EQ(copy->randomnessSlider().doubleValue(), 0.1f);
    EXPECT_EQ(block->randomnessSlider().doubleValue(), 0.6f);
}

TEST(BTRandomBlockTest, ADragOfTheSliderIsOneUndoableStepThatKeepsTheNodes)
{
    RandomBlockInWorkspace w;
    auto nodes = w.block->nodes();
    auto shape = w.block->outline();
    auto& slider = w.block->randomnessSlider();
    platform::EventScript(*w.workspace.window)
        .mouseDown(slider, Point {6, 10})
        .mouseDragged(slider, Point {6, 30})
        .mouseUp(slider, Point {6, 40})
        .dispatch();
    // The slider is 40 high and the drag ends at its top, well past the middle.
    EXPECT_GT(w.block->randomness(), 0.5f);
    EXPECT_EQ(w.undoName(), platform::localizedString("BTChangeRandomnessUndoActionName"));
    w.workspace.undo().undo();
    EXPECT_EQ(w.block->randomness(), 0.2f);
    EXPECT_EQ(slider.doubleValue(), 0.2f);
    EXPECT_EQ(w.block->nodes(), nodes);
    EXPECT_EQ(w.block->outline(), shape) << "back at 0.2, the same shape as before";
    EXPECT_FALSE(w.workspace.undo().canUndo());
    w.workspace.undo().redo();
    EXPECT_GT(w.block->randomness(), 0.5f);
}

TEST(BTRandomBlockTest, TheSameRandomnessRecordsNothing)
{
    RandomBlockInWorkspace w;
    w.workspace.act([&] { w.block->setRandomness(0.2f); });
    w.workspace.act([&] { w.block->setRandomness(-3.0f); });
    // Compared with the kept 0, not with the -3 that was asked for.
    w.workspace.act([&] { w.block->setRandomness(0.0f); });
    w.workspace.undo().undo();
    EXPECT_EQ(w.block->randomness(), 0.2f);
    EXPECT_FALSE(w.workspace.undo().canUndo()) << "0.2 again and 0 again after -3 (kept as 0) recorded nothing";
}

TEST(BTRandomBlockTest, AClickRollsNewNodesAsOneUndoableStepAndFlipsNothing)
{
    RandomBlockInWorkspace w;
    auto old = w.block->nodes();
    BTRandomSequence expected = BTRandomSequence::shared();
    // The middle of the block, clear of the slider and the help button at the left.
    platform::EventScript(*w.workspace.window).click(*w.block, Point {150, 25}).dispatch();
    ASSERT_EQ(w.block->nodes().size(), 200u);
    for (std::size_t i = 0; i < 200; ++i)
        ASSERT_EQ(w.block->nodes()[i], nodeFrom(expected)) << "node " << i;
    auto rolled = w.block->nodes();
    EXPECT_FALSE(w.block->flipped());
    EXPECT_EQ(w.undoName(), platform::localizedString("BTRandomizeUndoActionName"));
    w.workspace.undo().undo();
    EXPECT_EQ(w.block->nodes(), old);
    EXPECT_FALSE(w.workspace.undo().canUndo());
    w.workspace.undo().redo();
    EXPECT_EQ(w.block->nodes(), rolled) << "redo brings back the same roll, not a new one";
}
