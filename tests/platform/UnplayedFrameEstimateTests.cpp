/*
 * Checks an estimate of how many frames handed to an audio device are still unplayed. Playing is
 * counted by the clock from the first request, and the result is the frames handed over less those
 * played, never below zero.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "platform/audio/UnplayedFrameEstimate.h"

TEST(UnplayedFrameEstimate, TheDevicePlaysByTheClockFromItsFirstRequestUntilItStops)
{
    // A device at 1000 frames a second, handed 100 frames at each request.
    struct Case {
        char const* name;
        std::vector<double> requests;
        double stop; // none when NaN
        double now;
        uint64_t unplayed;
    };
    // NaN equals nothing, itself included, so the loop tests it with isnan.
    double const running = std::numeric_limits<double>::quiet_NaN();
    // clang-format off
    std::vector<Case> const cases {
        {"nothing handed over",         {},                         running, 3.0,  0},
        {"filling its queue",           {0.0, 0.0, 0.0},            running, 0.05, 250},
        {"playing on",                  {0.0, 0.0, 0.0, 0.1, 0.2},  running, 0.25, 250},
        {"stopped asking, played it",   {0.0, 0.0, 0.0, 0.1},       running, 5.0,  0},
        {"stopped: what it threw away", {0.0, 0.0, 0.0, 0.1, 0.2},  0.22,    5.0,  280},
    };
    // clang-format on
    for (auto const& c : cases) {
        // "Playing on" hands over 500 frames, of which 250 are played after 0.25 seconds. A stop
        // at 0.22 freezes the count at 500 - 220 = 280, however late it is asked.
        platform::UnplayedFrameEstimate estimate(1000.0);
        for (double time : c.requests) {
            estimate.noteRequest(time);
            estimate.noteHandedOver(100);
        }
        if (!std::isnan(c.stop))
            estimate.noteStop(c.stop);
        EXPECT_EQ(estimate.unplayedFrames(c.now), c.unplayed) << c.name;
    }
}
