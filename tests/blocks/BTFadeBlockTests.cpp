/*
 * Checks the fade block's two levels, the sliders in its strips that show and set them, and the
 * layout of those sliders. Level and slider have to stay equal whichever side a change comes from:
 * a drag, a setter, undo or a copy. A flip is only a flag here and touches neither the levels nor
 * the samples read from the block.
 */
#include <gtest/gtest.h>

#include "CanvasWorkspace.h"
#include "blocks/BTFadeBlock.h"
#include "blocks/BTLineBlock.h"
#include "platform/controls/Slider.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/resources/LocalizedStrings.h"
#include "support/SampleReading.h"

using platform::Point;
using platform::Rect;

namespace {

// Asked from the control, so that the expected frames follow the slider's size instead of
// repeating a number.
float const sliderWidth = platform::Slider::thicknessForControlSize(platform::ControlSize::Mini);

} // namespace

TEST(BTFadeBlockTest, ANewBlockFadesInWithItsSlidersInTheStrips)
{
    auto fade = BTFadeBlock::make();
    EXPECT_EQ(fade->leftValue(), 0.0);
    EXPECT_EQ(fade->rightValue(), 1.0);
    EXPECT_EQ(fade->leftSlider().doubleValue(), 0.0) << "knob at the bottom";
    EXPECT_EQ(fade->rightSlider().doubleValue(), 1.0) << "knob at the top";
    EXPECT_EQ(fade->leftSlider().frame(), Rect(5, 5, sliderWidth, 40));
    // The right strip starts at x 45 and the slider 5 further in, which is 15 from the right edge;
    // 5 above and below leave 40 of the height of 50.
    EXPECT_EQ(fade->rightSlider().frame(), Rect(65 - 15, 5, sliderWidth, 40));
    EXPECT_TRUE(fade->rightSlider().isVertical());
    // The help button is found by its place as the last subview, so one added after it would break
    // this.
    auto help = fade->subviews().back();
    EXPECT_EQ(help->frame().origin, (Point {45 - help->frame().width(), 0}));
    EXPECT_EQ(fade->helpAnchor(), "Fade Block Help");
}

TEST(BTFadeBlockTest, MovingASliderIsOneUndoableStep)
{
    CanvasWorkspace w;
    auto fade = w.add(BTFadeBlock::make());
    auto& slider = fade->rightSlider();
    // The drag ends 20 below the slider, where the value has to stop at 0. Several events pass
    // between press and release, yet they make up a single undo step.
    platform::EventScript(*w.window)
        .mouseDown(slider, Point {6, 35})
        .mouseDragged(slider, Point {6, 20})
        .mouseDragged(slider, Point {6, -20})
        .mouseUp(slider, Point {6, -20})
        .dispatch();
    EXPECT_EQ(fade->rightValue(), 0.0) << "dragged below its bottom";
    EXPECT_EQ(slider.doubleValue(), fade->rightValue());
    EXPECT_EQ(w.undo().undoActionName(), platform::localizedString("BTChangeFadeSliderUndoActionName"));
    w.undo().undo();
    EXPECT_EQ(fade->rightValue(), 1.0);
    EXPECT_EQ(slider.doubleValue(), 1.0);
    EXPECT_FALSE(w.undo().canUndo());
    w.undo().redo();
    EXPECT_EQ(fade->rightValue(), 0.0);
    EXPECT_EQ(fade->leftValue(), 0.0);
}

TEST(BTFadeBlockTest, TheLevelItAlreadyHasRecordsNothing)
{
    CanvasWorkspace w;
    auto fade = w.add(BTFadeBlock::make());
    w.act([&] { fade->setLeftValue(0.0); });
    w.act([&] { fade->setRightValue(1.0); });
    EXPECT_FALSE(w.undo().canUndo());
}

TEST(BTFadeBlockTest, AClickFlipsTheBlockAndLeavesItsLevelsAndSoundAlone)
{
    CanvasWorkspace w;
    auto fade = w.add(BTFadeBlock::make());
    w.add(BTLineBlock::make(0.5, 1.0), fade->canvas());
    fade->setLeftValue(0.25);
    auto sound = readAll(*fade, 16);
    // The point lies in the left strip, since the inner canvas starts at x 45, so the fade block
    // gets the click and not the line inside it.
    platform::EventScript(*w.window).click(*fade, Point {30, 40}).dispatch();
    EXPECT_TRUE(fade->flipped());
    EXPECT_EQ(w.undo().undoActionName(), platform::localizedString("BTFlipUndoActionName"));
    EXPECT_EQ(fade->leftValue(), 0.25);
    EXPECT_EQ(fade->rightValue(), 1.0);
    EXPECT_EQ(readAll(*fade, 16), sound);
    w.undo().undo();
    EXPECT_FALSE(fade->flipped());
    EXPECT_FALSE(w.undo().canUndo()) << "one step, for the flip alone";
}

TEST(BTFadeBlockTest, TheEndSliderFollowsTheRightEdgeAndBothFollowTheHeight)
{
    CanvasWorkspace w;
    auto fade = w.add(BTFadeBlock::make());
    auto line = BTLineBlock::make();
    line->setWidth(100);
    w.add(line, fade->canvas());
    EXPECT_EQ(fade->frame().width(), 165);
    EXPECT_EQ(fade->rightSlider().frame(), Rect(165 - 15, 5, sliderWidth, 40));
    EXPECT_EQ(fade->leftSlider().frame(), Rect(5, 5, sliderWidth, 40));
    fade->setPosition(BTBlock::bothHalves);
    // The margins stay and the height doubles to 100, so the sliders grow to 100 - 10 = 90.
    EXPECT_EQ(fade->rightSlider().frame(), Rect(165 - 15, 5, sliderWidth, 90));
    EXPECT_EQ(fade->leftSlider().frame(), Rect(5, 5, sliderWidth, 90));
}

TEST(BTFadeBlockTest, ACopyHasTheSameLevelsAndSlidersOfItsOwn)
{
    auto fade = BTFadeBlock::make();
    fade->setLeftValue(0.75);
    fade->setRightValue(0.125);
    auto copy = std::dynamic_pointer_cast<BTFadeBlock>(fade->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->leftValue(), 0.75);
    EXPECT_EQ(copy->rightValue(), 0.125);
    EXPECT_EQ(copy->rightSlider().doubleValue(), 0.125);
    copy->setRightValue(0.5);
    EXPECT_EQ(copy->rightSlider().doubleValue(), 0.5);
    EXPECT_EQ(fade->rightSlider().doubleValue(), 0.125);
    EXPECT_EQ(fade->rightValue(), 0.125);
}
