/*
 * Checks that a row splits its sample count among its blocks by width and joins their samples in
 * list order. The expected sound comes from synthesizers built by hand with the same ends, sign
 * and counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "blocks/BTLineBlock.h"
#include "blocks/BTSineBlock.h"
#include "support/SampleReading.h"
#include "synthesis/BTLineSynthesizer.h"
#include "synthesis/BTRow.h"
#include "synthesis/BTSineSynthesizer.h"

TEST(BlockSynthesis, ARowPlaysEachBlockForItsShareWithFlipsAndTheMinusHalf)
{
    auto line = BTLineBlock::make(0.0, 1.0);
    auto sine = BTSineBlock::make(0.25, 1.0);
    // The shares of 100 and 200 samples follow from the sine being twice as wide as the line,
    // which keeps its initial width.
    sine->setWidth(100);
    sine->setPosition(BTBlock::minusHalf);
    sine->setFlipped(true); // now from 1.0 down to 0.25
    BlockList row {line, sine};

    auto synthesizer = BTRow(row).synthesizerWithSampleCount(300);
    ASSERT_TRUE(synthesizer);
    auto samples = readAll(*synthesizer);

    BTLineSynthesizer expectedLine(0.0, 1.0, false, 100);
    // Flipping swaps the ends, and true stands for the negation in the minus half.
    BTSineSynthesizer expectedSine(1.0, 0.25, true, 200);
    auto expected = readAll(expectedLine);
    auto sineSamples = readAll(expectedSine);
    expected.insert(expected.end(), sineSamples.begin(), sineSamples.end());
    EXPECT_EQ(samples, expected) << "bit for bit: the line's 100 samples, then the negated, flipped sine's 200";
}

TEST(BlockSynthesis, TheBaseBlockMakesNoSoundAndAnEmptyRowIsSilence)
{
    EXPECT_EQ(BTBlock::make()->synthesizerWithSampleCount(10), nullptr);
    // With no block to play, the row still delivers the full count, as zeros.
    auto silence = BTRow(BlockList {}).synthesizerWithSampleCount(3);
    EXPECT_EQ(readAll(*silence), (std::vector<double> {0.0, 0.0, 0.0}));
}
