/*
 * Checks how sounds are read from tables of samples. An oscillator steps through a waveform table
 * and wraps at its end, with the step set either by a pitch curve or by a fixed loop count, and it
 * can hand its result over as a clip. The PCM generator goes through a clip once instead,
 * interpolating between neighbouring samples to fit the count asked for. Tables are short and
 * rates small, so that steps come out as whole numbers that can be followed by hand.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "TestPieces.h"
#include "synthesis/BTAudioClip.h"
#include "synthesis/BTOscillator.h"
#include "synthesis/BTPCMSynthesizer.h"

namespace {

std::vector<double> const table {0.0, 1.0, 0.0, -1.0};

// The samples are moved into a shared constant vector, which a generator can go on holding after
// the clip is gone.
std::shared_ptr<BTAudioClip> clipOf(std::vector<double> samples, double rate = 44100.0)
{
    return BTAudioClip::make(rate, std::make_shared<std::vector<double> const>(std::move(samples)));
}

} // namespace

// Rate, count and table length are equal here, so the step is middleFrequency × 2^frequency cut to
// a whole number: 8 × 2^-1 = 4 reads entries 0, 4, 0, 4. Each frequency value moves the phase for
// the sample after it: 1, 0, 1, 0 at pitch 1 gives steps 2, 1, 2, 1 and so entries 0, 2, 3, 5, 6.
TEST(Oscillator, FullFormStepsThroughTheTableByPitch)
{
    struct Case {
        char const* name;
        std::vector<double> waveForm;
        std::vector<double> amplitude;
        std::vector<double> frequency;
        double middleFrequency;
        std::vector<double> expected;
    };
    std::vector<double> const ramp {0, 1, 2, 3, 4, 5, 6, 7};
    // clang-format off
    Case const cases[] = {
        {"step 1", table, {1.0}, {0.0}, 1.0, {0, 1, 0, -1}},
        {"step 2", table, {1.0}, {0.0}, 2.0, {0, 0, 0, 0}},
        {"step truncated", table, {1.0}, {0.0}, 1.9, {0, 1, 0, -1}},
        {"an octave up doubles the step", table, {1.0}, {1.0}, 1.0, {0, 0, 0, 0}},
        {"an octave down halves it", ramp, {1.0}, {-1.0}, 8.0, {0, 4, 0, 4, 0, 4, 0, 4}},
        {"pitch acts from the second sample", ramp, {1.0}, {1.0, 0.0, 1.0, 0.0}, 1.0, {0, 2, 3, 5, 6, 0, 1, 3}},
        {"amplitude is a plain factor", table, {0.5, -2.0, 0.0, 1.0}, {0.0}, 1.0, {0, -2, 0, -1}},
    };
    // clang-format on
    for (auto const& c : cases) {
        auto const n = static_cast<uint32_t>(c.waveForm.size());
        BTOscillator oscillator(ReplaySynthesizable(c.waveForm), ReplaySynthesizable(c.amplitude),
            ReplaySynthesizable(c.frequency), c.middleFrequency, n, n);
        EXPECT_EQ(readAll(oscillator), c.expected) << c.name;
    }
}

// Converting such a double straight to an integer is undefined in C++. The test therefore asks for
// no particular sample, only for values that occur in the table.
TEST(Oscillator, OutOfRangeStepsStayInTheTable)
{
    // Steps that don't fit 32 bits (or aren't numbers) must still land inside the table.
    for (double middle : {1e300, -1e300, double(NAN), double(INFINITY), 3e9, -3e9}) {
        BTOscillator oscillator(
            ReplaySynthesizable(table), ReplaySynthesizable({1.0}), ReplaySynthesizable({0.0}), middle, 4.0, 5);
        for (double sample : readAll(oscillator))
            EXPECT_TRUE(sample == 0.0 || sample == 1.0 || sample == -1.0) << "middle " << middle;
    }
}

// The loop count is itself the step, taken modulo the table's length: with 2 over 4 samples,
// entries 0, 2, 0, 2 are read. A count of 0 never leaves the first entry, so it gives a constant
// and not silence.
TEST(Oscillator, LoopFormRepeatsTheTableLoopCountTimes)
{
    ReplaySynthesizable const waveForm({1.0, 2.0, 3.0, 4.0});
    BTOscillator twice(waveForm, 2, 4);
    EXPECT_EQ(readAll(twice), (std::vector<double> {1, 3, 1, 3}));
    BTOscillator never(waveForm, 0, 4);
    EXPECT_EQ(readAll(never), (std::vector<double> {1, 1, 1, 1}));
    BTOscillator once(waveForm, 1, 4);
    EXPECT_EQ(readAll(once), (std::vector<double> {1, 2, 3, 4}));
}

TEST(Oscillator, CreatesAClipOfItsSamplesAtItsRate)
{
    BTOscillator oscillator(
        ReplaySynthesizable(table), ReplaySynthesizable({0.5}), ReplaySynthesizable({0.0}), 1.0, 4.0, 4);
    auto const clip = oscillator.createAudioClip();
    EXPECT_EQ(clip->samplingRate(), 4.0);
    EXPECT_EQ(*clip->samples(), (std::vector<double> {0, 0.5, 0, -0.5}));
}

// No samples still yield a clip rather than a null pointer, and it keeps its sampling rate.
TEST(Oscillator, SoundOfNoSamplesIsAnEmptyClip)
{
    BTOscillator oscillator(
        ReplaySynthesizable(table), ReplaySynthesizable({1.0}), ReplaySynthesizable({0.0}), 440.0, 44100.0, 0);
    auto const clip = oscillator.createAudioClip();
    EXPECT_EQ(clip->sampleCount(), 0u);
    EXPECT_EQ(clip->samplingRate(), 44100.0);
}

// Sample k reads the clip at k × (m - 1) / n for a clip of m samples. Two samples over 4 are read
// at 0, 0.25, 0.5 and 0.75; five over 2 at positions 0 and 2, which gives 10 and 12. The clip's
// last sample is approached but not reached, unless it is the only one.
TEST(PCMSynthesizer, StretchesOrSqueezesTheClip)
{
    struct Case {
        char const* name;
        std::vector<double> clip;
        uint32_t n;
        std::vector<double> expected;
    };
    // clang-format off
    Case const cases[] = {
        {"stretched", {0.0, 1.0}, 4, {0.0, 0.25, 0.5, 0.75}},
        {"squeezed", {10, 11, 12, 13, 14}, 2, {10, 12}},
        {"one sample throughout", {0.5}, 3, {0.5, 0.5, 0.5}},
        {"no samples are silence", {}, 3, {0.0, 0.0, 0.0}},
    };
    // clang-format on
    for (auto const& c : cases) {
        // The clip is a temporary that is gone before readAll runs, so the generator has to hold
        // the samples itself.
        BTPCMSynthesizer pcm(*clipOf(c.clip), c.n);
        EXPECT_EQ(readAll(pcm), c.expected) << c.name;
    }
}

TEST(PCMSynthesizer, SharesTheClipsSamples)
{
    auto clip = clipOf({1.0, 2.0});
    // A raw pointer adds no owner: once the clip is reset, the generator alone keeps this vector
    // alive.
    auto const* samples = clip->samples().get();
    BTPCMSynthesizer pcm(*clip, 2);
    clip.reset();
    EXPECT_EQ(samples->size(), 2u) << "the generator keeps the samples alive";
    EXPECT_EQ(readAll(pcm), (std::vector<double> {1.0, 1.5}));
}

TEST(PCMSynthesizer, NeverReadsPastTheClip)
{
    for (uint32_t m : {2u, 3u, 7u, 1000u})
        for (uint32_t n : {1u, 2u, 3u, 999u, 1000u, 1001u, 70000u}) {
            std::vector<double> samples(m);
            for (uint32_t i = 0; i < m; ++i)
                samples[i] = i;
            // Each sample equals its index, so a value read is also the position it was read from.
            // The last position, (n - 1) × (m - 1) / n, must stay below m - 1; m starts at 2
            // because with one sample both would be 0.
            BTPCMSynthesizer pcm(*clipOf(samples), n);
            auto const read = readAll(pcm);
            EXPECT_EQ(read.front(), 0.0);
            EXPECT_LT(read.back(), m - 1.0) << m << " read over " << n;
        }
}
