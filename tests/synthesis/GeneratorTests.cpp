/*
 * Reads small generators to their end and compares the samples with values worked out by hand. The
 * comparisons are exact, so changing the order of the arithmetic inside a generator can fail a
 * test even where the result is as accurate as before. The table test keeps a factory for each
 * case and builds the generator just before reading it, since reading uses it up. Fades take their
 * inner sound from a replayed list of numbers, so the gain can be checked on its own.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "TestPieces.h"
#include "synthesis/BTConstantValue.h"
#include "synthesis/BTFade.h"
#include "synthesis/BTRandomSynthesizer.h"
#include "synthesis/BTSineSynthesizer.h"

namespace {

// The expected sine samples are computed from this, so even its last digits count in the exact
// comparison.
constexpr double halfPi = 1.5707963267948966;

// The length of expected must equal the count passed to the generator, as the sizes are compared
// before the samples.
struct Case {
    char const* name;
    std::function<std::unique_ptr<BTSynthesizer>()> make;
    std::vector<double> expected;
};

// The arguments are captured by value, so the factory stays usable after this call has returned
// and can be called repeatedly.
template <typename T, typename... Args> std::function<std::unique_ptr<BTSynthesizer>()> maker(Args... args)
{
    return [=] { return std::make_unique<T>(args...); };
}

// The nodes need a parameter of a named type: a braced list such as {0.0, 1.0, 0.0} gives a
// template nothing to deduce from.
std::function<std::unique_ptr<BTSynthesizer>()> randomMaker(std::vector<double> nodes, uint32_t count)
{
    return [=] { return std::make_unique<BTRandomSynthesizer>(nodes, count); };
}

} // namespace

// A line leaves out its end value: 0 to 1 over 4 samples steps by 1/4 and stops at 0.75. A random
// curve reaches its last node: 3 nodes over 5 samples step by (3 - 1) / (5 - 1) = 0.5 node.
TEST(Generators, YieldTheirSamplesBitForBit)
{
    // clang-format off
    Case const cases[] = {
        {"constant", maker<BTConstantValue>(0.5, 3u), {0.5, 0.5, 0.5}},
        {"line", maker<BTLineSynthesizer>(0.0, 1.0, false, 4u), {0.0, 0.25, 0.5, 0.75}},
        {"negative line", maker<BTLineSynthesizer>(0.0, 1.0, true, 4u), {-0.0, -0.25, -0.5, -0.75}},
        {"rising sine", maker<BTSineSynthesizer>(0.0, 1.0, false, 2u), {0.0, std::sin(halfPi / 2)}},
        {"falling sine", maker<BTSineSynthesizer>(1.0, 0.0, false, 2u), {1.0, std::sin(halfPi / 2 + halfPi)}},
        {"negative falling sine", maker<BTSineSynthesizer>(1.0, 0.0, true, 2u), {-1.0, -std::sin(halfPi / 2 + halfPi)}},
        {"flat sine", maker<BTSineSynthesizer>(0.25, 0.25, false, 3u), {0.25, 0.25, 0.25}},
        {"random", randomMaker({0.0, 1.0, 0.0}, 5), {0.0, 0.5, 1.0, 0.5, 0.0}},
        {"random of one node", randomMaker({0.75}, 3), {0.75, 0.75, 0.75}},
        {"random of one sample lies on the first node", randomMaker({0.25, 1.0}, 1), {0.25}},
        {"random without nodes is silent", randomMaker({}, 2), {0.0, 0.0}},
    };
    // clang-format on
    for (auto const& c : cases) {
        auto synthesizer = c.make();
        auto const samples = readAll(*synthesizer);
        // This must stop the test, as the loop below indexes expected by the size of samples.
        ASSERT_EQ(samples.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < samples.size(); ++i) {
            EXPECT_EQ(samples[i], c.expected[i]) << c.name << " sample " << i;
            // 0.0 and -0.0 compare equal, so only the sign bit shows that the negative line starts
            // at -0.0.
            EXPECT_EQ(std::signbit(samples[i]), std::signbit(c.expected[i])) << c.name << " sample " << i;
        }
        EXPECT_TRUE(synthesizer->isExhausted()) << c.name;
    }
}

// The gain runs 1, 0.5 over two samples, so an inner sample of 0.5 gives 0.5 and 0.25.
TEST(Generators, FadeTakesTheInnerSampleTimesALinearGain)
{
    ReplaySynthesizable const inner({0.5});
    BTFade fade(inner, 1.0, 0.0, 2);
    EXPECT_EQ(readAll(fade), (std::vector<double> {0.5, 0.25}));
}

// The gains are 0, 0.25, 0.5 and 0.75; times 1, 2, 3 and 4 they give 0, 0.5, 1.5 and 3. An inner
// generator one sample behind would give 0.25 in second place.
TEST(Generators, FadeRunsItsInnerGeneratorInStep)
{
    ReplaySynthesizable const inner({1.0, 2.0, 3.0, 4.0});
    BTFade fade(inner, 0.0, 1.0, 4);
    EXPECT_EQ(readAll(fade), (std::vector<double> {0.0, 0.5, 1.5, 3.0}));
}

TEST(Generators, FadeOfASynthesizableThatMakesNoSoundIsAnError)
{
    TestPiece const silent(10.0f, nullptr);
    EXPECT_THROW(BTFade(silent, 0.0, 1.0, 4), std::logic_error);
}

TEST(Generators, RandomEndsExactlyOnItsLastNode)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int run = 0; run < 200; ++run) {
        std::vector<double> nodes(1 + random() % 40);
        for (auto& node : nodes)
            node = value(random);
        // At least two samples are needed, since a curve of one sample lies on its first node and
        // never gets to the last.
        auto const count = static_cast<uint32_t>(2 + random() % 3000);
        BTRandomSynthesizer synthesizer(nodes, count);
        auto const samples = readAll(synthesizer);
        EXPECT_EQ(samples.front(), nodes.front()) << "run " << run;
        EXPECT_EQ(samples.back(), nodes.back()) << "run " << run;
    }
}

TEST(Generators, RandomCopiesItsNodes)
{
    std::vector<double> nodes {0.0, 1.0};
    BTRandomSynthesizer synthesizer(nodes, 2);
    // Changing the vector after construction must not reach the generator, which would otherwise
    // yield 5.0.
    nodes = {5.0, 5.0};
    EXPECT_EQ(readAll(synthesizer), (std::vector<double> {0.0, 1.0}));
}

// The sample number is the count of samples read so far. 4000000000 is beyond a signed 32-bit
// integer and would be printed as negative if treated as one.
TEST(Generators, DescriptionNamesClassSampleAndCount)
{
    BTLineSynthesizer line(0.0, 1.0, false, 100);
    EXPECT_EQ(line.description(), "<BTLineSynthesizer sample:0 in 100>");
    line.nextSample();
    EXPECT_EQ(line.description(), "<BTLineSynthesizer sample:1 in 100>");
    EXPECT_EQ(BTConstantValue(0.0, 4000000000u).description(), "<BTConstantValue sample:0 in 4000000000>");
}

TEST(Generators, LargeCountsConvertAsUnsigned)
{
    // A count of 2^31 and more must not turn negative in the formulas.
    EXPECT_EQ(BTLineSynthesizer(1.0, 2.0, false, 0x80000000u).nextSample(), 1.0);
    BTLineSynthesizer line(0.0, 1.0, false, 0xFFFFFFFFu);
    // The first sample is 0 whatever the count is, so it is skipped. The second is 1 / (2^32 - 1),
    // tiny but positive; with the count read as -1 it would be -1.
    line.nextSample();
    EXPECT_GT(line.nextSample(), 0.0);
}
