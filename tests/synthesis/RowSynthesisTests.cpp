/*
 * Checks how a row divides a count of samples among its pieces by their widths, and how the
 * pieces' generators then play one after another. The shares must add up to the count exactly,
 * whatever the widths are, because a generator must not be read beyond its own share. Known
 * divisions and a plain reference calculation cover the shares; rows of lines, nested rows, loops
 * and fades cover the playing. Random trees of generators that watch their own count tie both
 * together.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <random>

#include "TestPieces.h"
#include "synthesis/BTFade.h"
#include "synthesis/BTOscillator.h"
#include "synthesis/BTSynthesizerArray.h"

namespace {

// The sum is kept in 64 bits, as a 32-bit one would wrap and could make shares that are 2^32 too
// many look right.
uint64_t sum(std::vector<uint32_t> const& shares)
{
    return std::accumulate(shares.begin(), shares.end(), uint64_t(0));
}

// The division exactly as written down, for counts where single precision is exact and rows that have a width.
std::vector<uint32_t> plainShares(std::vector<float> const& widths, uint32_t n)
{
    float total = 0.0f;
    for (float w : widths)
        total += w;
    std::vector<uint32_t> result;
    uint32_t used = 0;
    float accumulated = 0.0f;
    for (float w : widths) {
        accumulated += w;
        // The target is measured from the start of the row, so a fraction cut off in one piece is
        // made up for in a later one. Widths 1, 1, 1 over 2 samples have targets 0.67, 1.33 and 2,
        // which gives shares 0, 1 and 1. The widths are added in the same order as for the total,
        // so the last quotient is exactly 1 and its target exactly n.
        float const target = float(n) * (accumulated / total);
        float const c = std::max(target - float(used), 0.0f);
        result.push_back(uint32_t(c));
        used += uint32_t(c);
    }
    return result;
}

// A generator that checks that it is never asked for more than its count.
class CheckedSynthesizer final : public BTSynthesizer {
public:
    explicit CheckedSynthesizer(uint32_t sampleCount)
        : BTSynthesizer(sampleCount)
    {
    }
    double nextSample() override
    {
        // Checked before the time moves on, so the call after the last permitted one fails. The
        // constant 1.0 below differs from the 0.0 of silence, which makes samples that came from
        // no piece stand out.
        EXPECT_LT(sampleTime(), sampleCount()) << "read beyond its count";
        incrementSampleTime();
        return 1.0;
    }
};

std::vector<float> randomWidths(std::mt19937& random)
{
    std::uniform_real_distribution<float> width(0.0f, 400.0f);
    // At least one piece, since an empty row would play zeros where the tree test expects 1.0.
    std::vector<float> widths(1 + random() % 12);
    for (auto& w : widths)
        w = random() % 8 == 0 ? 0.0f : width(random);
    return widths;
}

// A random row whose pieces are checked generators or, now and then, a row of their own.
TestPieces randomRow(std::mt19937& random, int depth)
{
    TestPieces row;
    for (float w : randomWidths(random)) {
        if (depth > 0 && random() % 4 == 0) {
            // The lambda below keeps its own copy of this row, as the variable ends with the block
            // while the piece lives on. The depth falls with each level, which ends the recursion.
            auto inner = randomRow(random, depth - 1);
            row.push_back(std::make_shared<TestPiece>(
                w, [inner](uint32_t n) { return BTRow(inner).synthesizerWithSampleCount(n); }));
        } else {
            row.push_back(
                std::make_shared<TestPiece>(w, [](uint32_t n) { return std::make_unique<CheckedSynthesizer>(n); }));
        }
    }
    return row;
}

} // namespace

// The last piece takes whatever is left, which also settles rows whose widths are zero, infinite
// or not a number. A negative width pulls the running sum down: -50, 100, 50 over 10 has targets
// -5, 5 and 10, so shares 0, 5 and 5. At the largest count, floats near 1.4 × 10^9 lie 128 apart;
// the first two shares are such multiples and the last is 121 below the exact third of 1431655765,
// taking the rest, 1431655679.
TEST(RowSynthesis, SharesFollowTheWidths)
{
    struct Case {
        char const* name;
        std::vector<float> widths;
        uint32_t n;
        std::vector<uint32_t> expected;
    };
    // clang-format off
    Case const cases[] = {
        {"equal widths carry the shortfall to the last", {100, 100, 100}, 1000, {333, 333, 334}},
        {"one to three", {100, 300}, 1000, {250, 750}},
        {"one piece takes all", {50}, 7, {7}},
        {"no samples", {50, 50}, 0, {0, 0}},
        {"a piece of no width gets nothing", {100, 0, 100}, 4, {2, 0, 2}},
        {"rounding down", {1, 1, 1}, 2, {0, 1, 1}},
        {"all widths zero leave everything to the last", {0, 0, 0}, 9, {0, 0, 9}},
        {"an undefined width gives nothing to undefined shares", {NAN, 10}, 9, {0, 9}},
        {"an infinite width", {INFINITY, 10}, 9, {0, 9}},
        {"a negative width gets nothing", {-50, 100, 50}, 10, {0, 5, 5}},
        {"largest count", {100, 100, 100}, 0xFFFFFFFFu, {1431655808, 1431655808, 1431655679}},
    };
    // clang-format on
    for (auto const& c : cases)
        EXPECT_EQ(BTSynthesizerArray::shares(c.widths, c.n), c.expected) << c.name;
}

TEST(RowSynthesis, SharesAddUpToTheCountForAnyCount)
{
    std::mt19937 random(11);
    for (int run = 0; run < 20000; ++run) {
        auto const widths = randomWidths(random);
        // Every third run keeps to counts below 100000, which random 32-bit numbers would rarely
        // hit; the others cover the whole range.
        uint32_t const n = run % 3 == 0 ? random() % 100000 : static_cast<uint32_t>(random());
        auto const shares = BTSynthesizerArray::shares(widths, n);
        ASSERT_EQ(sum(shares), n) << "run " << run << ", n " << n;
        bool const hasWidth = std::any_of(widths.begin(), widths.end(), [](float w) { return w > 0.0f; });
        // Up to 2^24 a float holds each whole number exactly, so the plain calculation can serve
        // as reference. Without a width it would divide by zero, so for such rows only the sum is
        // checked.
        if (n <= (1u << 24) && hasWidth) {
            ASSERT_EQ(shares, plainShares(widths, n)) << "run " << run << ", n " << n;
        }
    }
}

TEST(RowSynthesis, LargeCountsStayProportional)
{
    std::vector<float> const widths {100, 200, 100};
    uint32_t const n = 0xFFFFFFF0u;
    auto const shares = BTSynthesizerArray::shares(widths, n);
    std::vector<double> const expected {n / 4.0, n / 2.0, n / 4.0};
    // Floats just below 2^32 are 256 apart, so exact quarters can't be asked for; the tolerance is
    // about 4295 samples.
    for (size_t i = 0; i < shares.size(); ++i)
        EXPECT_NEAR(shares[i], expected[i], n * 1e-6) << "share " << i;
}

TEST(RowSynthesis, EmptyRowIsSilent)
{
    EXPECT_EQ(readAll(BTRow(TestPieces {}), 10), std::vector<double>(10, 0.0));
}

// A line leaves out its end value, so 0 to 1 followed by 1 to 0 plays the 1.0 once: 0, 0.5, 1,
// 0.5. Pieces without width must not let even one of their 5.0 samples through.
TEST(RowSynthesis, PiecesPlayOneAfterAnother)
{
    struct Case {
        char const* name;
        TestPieces row;
        uint32_t n;
        std::vector<double> expected;
    };
    // clang-format off
    Case const cases[] = {
        {"up and down", {linePiece(50, 0.0, 1.0), linePiece(50, 1.0, 0.0)}, 4, {0.0, 0.5, 1.0, 0.5}},
        {"minus half", {linePiece(50, 0.0, 1.0, 3)}, 2, {-0.0, -0.5}},
        {"a piece of no samples is passed over", {linePiece(100, 0.0, 1.0), linePiece(0, 5.0, 5.0), linePiece(100, 2.0, 3.0)}, 4, {0.0, 0.5, 2.0, 2.5}},
        {"pieces at the start get no samples", {linePiece(0, 5.0, 5.0), linePiece(0, 5.0, 5.0), linePiece(10, 1.0, 1.0)}, 2, {1.0, 1.0}},
    };
    // clang-format on
    for (auto const& c : cases)
        EXPECT_EQ(readAll(BTRow(c.row), c.n), c.expected) << c.name;
}

TEST(RowSynthesis, NestedRowIsStretchedOverItsShare)
{
    // The outer row gives each half 8 of the 16 samples; the inner widths 10 and 30 divide their 8
    // into 2 and 6.
    TestPieces const inner {linePiece(10, 0.0, 1.0), linePiece(30, 1.0, 1.0)};
    TestPieces const row {linePiece(50, 9.0, 9.0),
        std::make_shared<TestPiece>(50, [&](uint32_t n) { return BTRow(inner).synthesizerWithSampleCount(n); })};
    EXPECT_EQ(readAll(BTRow(row), 16), (std::vector<double> {9, 9, 9, 9, 9, 9, 9, 9, 0.0, 0.5, 1, 1, 1, 1, 1, 1}));
}

TEST(RowSynthesis, LoopOfARowRepeatsItsTable)
{
    TestPieces const inner {linePiece(50, 0.0, 1.0)};
    // The row becomes a table of 4 samples, 0, 0.25, 0.5 and 0.75, and step 2 reads entries 0, 2,
    // 0, 2.
    BTOscillator loop(BTRow(inner), 2, 4);
    EXPECT_EQ(readAll(loop), (std::vector<double> {0.0, 0.5, 0.0, 0.5}));
}

TEST(RowSynthesis, FadeOfARowFadesItsCurve)
{
    // A constant 1.0 inside leaves just the gain to be seen in the result.
    TestPieces const inner {linePiece(50, 1.0, 1.0)};
    BTFade fade(BTRow(inner), 0.0, 1.0, 4);
    EXPECT_EQ(readAll(fade), (std::vector<double> {0.0, 0.25, 0.5, 0.75}));
}

TEST(RowSynthesis, PieceThatMakesNoSoundIsAnError)
{
    // The good piece in front must not hide the silent one: the error comes when the generator is
    // made, before a sample is read.
    TestPieces const row {linePiece(50, 0.0, 1.0), std::make_shared<TestPiece>(50, nullptr)};
    EXPECT_THROW(BTRow(row).synthesizerWithSampleCount(10), std::logic_error);
}

// Under the sanitizers this also shows that nothing reads outside a buffer for any width or count.
TEST(RowSynthesis, EveryGeneratorOfARandomTreeIsReadExactlyItsCount)
{
    std::mt19937 random(5);
    for (int run = 0; run < 300; ++run) {
        auto const row = randomRow(random, 3);
        // Small counts, even 0, leave many pieces with a share of none.
        uint32_t const n = random() % 5000;
        auto synthesizer = BTRow(row).synthesizerWithSampleCount(n);
        ASSERT_EQ(synthesizer->sampleCount(), n);
        // Since the shares add up to n, a piece left too early would push a later one beyond its
        // count, which that generator reports itself.
        for (uint32_t i = 0; i < n; ++i)
            ASSERT_EQ(synthesizer->nextSample(), 1.0) << "run " << run << " sample " << i;
    }
}
