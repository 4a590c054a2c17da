/*
 * Feeds presses with made-up times and places to ClickCounter and checks the running click count,
 * so no real clock or mouse is needed.
 */
#include <gtest/gtest.h>

#include "platform/host/desktop/ClickCounter.h"

using platform::ClickCounter;
using platform::Point;

// Time is measured from the previous press, distance from the first. In the triple click the last
// press comes 0.6 s after the first but 0.3 s after the second, so it counts 3. In the drifting
// case x = 16 is 3 points from the second press but 6 from the first, so the count goes back to 1.
TEST(ClickCounter, CountsPressesCloseInTimeAndPlace)
{
    struct Press {
        int button;
        Point location;
        double time;
        int expected;
    };
    struct Case {
        char const* name;
        std::vector<Press> presses;
    };
    // Presses within 0.4 s of the one before and 4 points of the first one make a multiple click.
    // clang-format off
    Case const cases[] = {
        {"triple click",            {{1, {10, 10}, 0.0, 1}, {1, {11, 9}, 0.3, 2}, {1, {12, 10}, 0.6, 3}}},
        {"too slow",                {{1, {10, 10}, 0.0, 1}, {1, {10, 10}, 0.5, 1}}},
        {"too far",                 {{1, {10, 10}, 0.0, 1}, {1, {15, 10}, 0.1, 1}}},
        {"drifting from the first", {{1, {10, 10}, 0.0, 1}, {1, {13, 10}, 0.1, 2}, {1, {16, 10}, 0.2, 1}}},
        {"other button",            {{1, {10, 10}, 0.0, 1}, {2, {10, 10}, 0.1, 1}, {2, {10, 10}, 0.2, 2}}},
    };
    // clang-format on
    for (auto const& c : cases) {
        // A new counter for each case keeps its first press from continuing the case before.
        ClickCounter clicks(0.4, 4);
        for (auto const& press : c.presses) {
            EXPECT_EQ(clicks.press(press.button, press.location, press.time), press.expected) << c.name;
            EXPECT_EQ(clicks.clickCount(), press.expected) << c.name << ": the release carries the press's count";
        }
    }
}

TEST(ClickCounter, ResetStartsAgain)
{
    ClickCounter clicks(0.4, 4);
    clicks.press(1, {10, 10}, 0);
    // Without this the second press, 0.1 s later at the same place, would count 2.
    clicks.reset();
    EXPECT_EQ(clicks.press(1, {10, 10}, 0.1), 1) << "a key typed between two presses";
}
