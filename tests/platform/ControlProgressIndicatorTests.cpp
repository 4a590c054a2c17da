/*
 * Checks that a progress bar turns its value into a filled fraction of its range, and that its
 * animation runs from a run loop timer whose time the test advances by hand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/ProgressIndicator.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/runloop/RunLoop.h"

using namespace platform;

TEST(ProgressIndicator, FillsInProportionToItsValueWithinTheRange)
{
    auto bar = ProgressIndicator::make(Rect(0, 0, 200, 20));
    EXPECT_EQ(bar->fraction(), 0);
    bar->setDoubleValue(25);
    EXPECT_EQ(bar->fraction(), 0.25);
    bar->incrementBy(100);
    EXPECT_EQ(bar->doubleValue(), 100) << "kept at the maximum";
    // With 100 kept from before, the range 50 to 150 gives (100 - 50) / (150 - 50) = 0.5.
    bar->setMinValue(50);
    bar->setMaxValue(150);
    EXPECT_EQ(bar->fraction(), 0.5);
    bar->setMaxValue(50);
    EXPECT_EQ(bar->fraction(), 0) << "an empty range shows nothing rather than dividing by zero";
}

TEST(ProgressIndicator, AnimatesFromATimerUntilStoppedOrGone)
{
    // Stands in for real time: frames pass when advanceFrames is called, so the phase can be
    // compared exactly after stopping.
    ManualRunLoop loop;
    auto bar = ProgressIndicator::make(Rect(0, 0, 200, 20));
    bar->setIndeterminate(true);
    bar->startAnimation();
    loop.advanceFrames(3, 1.0 / 30.0);
    float moved = bar->animationPhase();
    EXPECT_GT(moved, 0);
    bar->stopAnimation();
    EXPECT_FALSE(bar->isAnimating());
    loop.advanceFrames(3, 1.0 / 30.0);
    EXPECT_EQ(bar->animationPhase(), moved);

    // Destroyed while animating, without a stopAnimation() call, so the bar itself must see to it
    // that no timer stays scheduled.
    bar->startAnimation();
    bar.reset();
    loop.advanceFrames(3, 1.0 / 30.0); // the timer of a bar that is gone does nothing
    EXPECT_FALSE(RunLoop::main().nextFireTime().has_value());
}
