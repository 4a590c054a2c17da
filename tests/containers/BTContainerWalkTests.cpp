/*
 * Runs a ContainerWalk for each of five fixed seeds and expects an empty string back.
 */
#include <gtest/gtest.h>

#include "ContainerWalk.h"

namespace {

TEST(ContainerWalkTest, EditsUndoAndRedoAtAnyMomentOfTheAnimationsAlwaysSettleInTheRightState)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        ContainerWalk walk(seed);
        EXPECT_EQ(walk.run(2000), "") << "seed " << seed;
    }
}

} // namespace
