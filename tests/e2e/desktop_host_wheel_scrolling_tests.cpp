/*
 * Checks how wheel and touchpad deltas become a scroll event, one table row for each kind of
 * input. A wheel's angle is turned into lines, while a pixel delta, where there is one, is passed
 * on unchanged and marks the event as precise.
 */
#include <gtest/gtest.h>

#include "platform/host/desktop/WheelScrolling.h"

using namespace platform;

TEST(WheelScrolling, NotchesScrollTheDesktopsLinesAndTouchpadsTheirPixels)
{
    struct Case {
        char const* name;
        Point angleDelta;
        Point pixelDelta;
        int linesPerNotch;
        bool precise;
        Point expected;
    };
    // clang-format off
    Case const cases[] = {
        {"a notch down",                     {0, -120},  {},       3, false, {0, -3}},
        {"a notch up, five lines a notch",   {0, 120},   {},       5, false, {0, 5}},
        {"a quarter notch of a smooth wheel",{0, -30},   {},       3, false, {0, -0.75f}},
        {"a notch sideways",                 {-120, 0},  {},       3, false, {-3, 0}},
        {"a touchpad's pixels win",          {0, -24},   {0, -13}, 3, true,  {0, -13}},
        {"a touchpad swiping sideways",      {18, 0},    {9, 0},   3, true,  {9, 0}},
    };
    // clang-format on
    for (auto const& c : cases) {
        Event event = scrollWheelEventFromDeltas({5, 6}, c.angleDelta, c.pixelDelta, c.linesPerNotch, 0);
        EXPECT_EQ(event.type(), EventType::ScrollWheel) << c.name;
        EXPECT_EQ(event.hasPreciseScrollingDeltas(), c.precise) << c.name;
        // An angle of 120 is one notch, so the lines are angle / 120 × linesPerNotch: -30 at three
        // lines a notch gives -0.75, a fraction that must not be rounded away.
        EXPECT_EQ((Point {event.deltaX(), event.deltaY()}), c.expected) << c.name;
        EXPECT_EQ(event.locationInWindow(), (Point {5, 6})) << c.name;
    }
}
