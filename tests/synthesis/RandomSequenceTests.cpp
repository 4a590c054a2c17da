/*
 * Compares the sequence value by value with the C library's rand(), so the outcome depends on the
 * library the tests run with.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "synthesis/BTRandomSequence.h"

TEST(BTRandomSequence, YieldsWhatTheCLibrarysRandYieldsUnseeded)
{
    std::srand(1); // the state rand() starts from when nobody seeds it
    BTRandomSequence sequence;
    for (int i = 0; i < 100000; ++i)
        ASSERT_EQ(sequence.next(), std::rand()) << "value " << i;
}

TEST(BTRandomSequence, TheSharedSequenceIsNotShiftedByCallsToRand)
{
    auto& shared = BTRandomSequence::shared();
    // The copy takes over the current state, so the test works however far the shared sequence has
    // already advanced.
    BTRandomSequence expected = shared;
    for (int i = 0; i < 5; ++i)
        std::rand();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shared.next(), expected.next()) << i;
}
