/*
 * Moves a slider with scripted presses, drags and releases and compares its value with the one
 * computed from the pointer's position. Positions map linearly onto the 99 points that the knob's
 * centre can travel, and the result is kept within the range. SetUp collects each value the action
 * sends in reported, so the tests also see when a slider reports and when it stays silent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/controls/Slider.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/view/Window.h"

using namespace platform;

namespace {

// The slider starts at 0 in a range of 0 to 1, which the positions in the tests build on unless
// they set other limits.
class SliderTest : public testing::Test {
protected:
    void SetUp() override
    {
        window->setContentView(content);
        content->addSubview(slider);
        // Takes the value from the sender at the time of the call, so reported holds the steps in
        // the order they were sent.
        slider->setAction([this](Control& sender) { reported.push_back(sender.doubleValue()); });
    }

    std::shared_ptr<Window> window = Window::make(Rect(0, 0, 400, 300));
    std::shared_ptr<View> content = View::make();
    // 120 long, 21 thick: a 19-point knob whose centre runs from 10.5 to 109.5.
    std::shared_ptr<Slider> slider = Slider::make(Rect(10, 10, 120, 21));
    std::vector<double> reported;
};

} // namespace

TEST_F(SliderTest, IsVerticalWhenTallerThanWide)
{
    // The direction follows from the frame alone; a square counts as horizontal, since its height
    // doesn't exceed its width.
    struct Case {
        Rect frame;
        bool vertical;
    };
    // clang-format off
    Case const cases[] = {
        {{5, 5, 10, 40},  true},
        {{5, 5, 40, 10},  false},
        {{5, 5, 20, 20},  false},
    };
    // clang-format on
    for (auto const& c : cases) {
        slider->setFrame(c.frame);
        EXPECT_EQ(slider->isVertical(), c.vertical) << c.frame;
    }
}

TEST_F(SliderTest, FittingToTheMiniSizeKeepsTheLengthAndTheOrigin)
{
    // A vertical frame, so the thickness is the width: 10 gives way to the mini thickness while
    // the 40 of length stays.
    slider->setFrame(Rect(5, 5, 10, 40));
    slider->setControlSize(ControlSize::Mini);
    slider->sizeToFit();
    EXPECT_EQ(slider->frame(), Rect(5, 5, Slider::thicknessForControlSize(ControlSize::Mini), 40));
    EXPECT_TRUE(slider->isVertical());
    EXPECT_LT(Slider::thicknessForControlSize(ControlSize::Mini), Slider::thicknessForControlSize(ControlSize::Small));
    EXPECT_LT(
        Slider::thicknessForControlSize(ControlSize::Small), Slider::thicknessForControlSize(ControlSize::Regular));
}

TEST_F(SliderTest, AVerticalSliderHasItsMinimumAtTheBottom)
{
    // The default frame turned upright: the knob's centre now runs from 10.5 to 109.5 up the y
    // axis.
    slider->setFrame(Rect(10, 10, 21, 120));
    EventScript(*window).click(*slider, Point {10, 20}).dispatch();
    // The press at 20 is 9.5 points above the lowest centre, which is 9.5 / 99, about 0.096 of the
    // range.
    EXPECT_NEAR(slider->doubleValue(), (20 - 10.5) / 99, 1e-6);
    EventScript(*window).mouseDown(*slider, Point {10, 100}).mouseUp(*slider, Point {10, 200}).dispatch();
    EXPECT_EQ(slider->doubleValue(), 1.0) << "beyond the end is the maximum";
}

TEST_F(SliderTest, PressingTheTrackJumpsThereAndDraggingReportsEveryStep)
{
    // A range of 99 over 99 points of travel makes one point one unit: x = 60.5 is 50, 70.5 is 60
    // and 80.5 is 70. The second drag changes only y, which a horizontal slider ignores, so three
    // reports come from four events.
    slider->setMinValue(0);
    slider->setMaxValue(99);
    EventScript(*window)
        .mouseDown(*slider, Point {60.5f, 10})
        .mouseDragged(*slider, Point {70.5f, 15})
        .mouseDragged(*slider, Point {70.5f, 200})
        .mouseUp(*slider, Point {80.5f, 10})
        .dispatch();
    // Stops the test on a wrong count, so that the loop below compares the expected steps and no
    // others.
    ASSERT_EQ(reported.size(), 3u) << "a step that doesn't move the value isn't reported";
    for (std::size_t i = 0; i < reported.size(); ++i)
        EXPECT_NEAR(reported[i], 50.0 + 10.0 * double(i), 1e-9) << i;
    EXPECT_FALSE(slider->isTracking());
}

TEST_F(SliderTest, DraggingTheKnobKeepsTheGrip)
{
    // At 0.5 the knob's centre is at 10.5 + 49.5 = 60. The press 5 points beside it is still on
    // the knob, whose half width is 9.5, so the offset is kept, and moving on by 9.9 points adds
    // 9.9 / 99 = 0.1.
    slider->setDoubleValue(0.5);
    Point knob {slider->knobRect().midX(), slider->knobRect().midY()};
    EventScript(*window)
        .mouseDown(*slider, Point {knob.x + 5, knob.y})
        .mouseUp(*slider, Point {knob.x + 5 + 9.9f, knob.y})
        .dispatch();
    EXPECT_NEAR(slider->doubleValue(), 0.6, 1e-6) << "pressing off the knob's centre must not make it jump";
}

TEST_F(SliderTest, ANonContinuousSliderReportsOnlyTheEnd)
{
    slider->setContinuous(false);
    // The knob covers 1 to 20 at the start, so 20.4 is just off it and the press jumps. Neither
    // that step nor the drag may be reported; the release at the far end sends 1.0.
    EventScript(*window)
        .mouseDown(*slider, Point {20.4f, 10})
        .mouseDragged(*slider, Point {60.5f, 10})
        .mouseUp(*slider, Point {109.5f, 10})
        .dispatch();
    EXPECT_EQ(reported, (std::vector<double> {1.0}));
    // The knob already stands at 109.5, so the value is the same before and after.
    EventScript(*window).click(*slider, Point {109.5f, 10}).dispatch();
    EXPECT_EQ(reported.size(), 1u) << "a press that changes nothing reports nothing";
}

TEST_F(SliderTest, TheValueStaysInTheRange)
{
    slider->setDoubleValue(2);
    EXPECT_EQ(slider->doubleValue(), 1);
    slider->setMaxValue(0.5);
    EXPECT_EQ(slider->doubleValue(), 0.5) << "a lowered maximum pulls the value down";
    // The minimum now equals the maximum, so a position on the track can't be told apart by value
    // and the click must give 0.5 again.
    slider->setMinValue(0.5);
    EventScript(*window).click(*slider, Point {100, 10}).dispatch();
    EXPECT_EQ(slider->doubleValue(), 0.5) << "an empty range has one value";
}

TEST_F(SliderTest, ADisabledSliderDoesNotMove)
{
    slider->setEnabled(false);
    // Far from the knob at 0, so an enabled slider would jump here.
    EventScript(*window).click(*slider, Point {100, 10}).dispatch();
    EXPECT_EQ(slider->doubleValue(), 0);
    EXPECT_TRUE(reported.empty());
}
