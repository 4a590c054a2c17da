#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "blocks/BTFadeBlock.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTLoopBlock.h"
#include "blocks/BTRandomBlock.h"
#include "blocks/BTSineBlock.h"
#include "containers/BTWaveCanvas.h"
#include "support/SampleReading.h"

namespace {

constexpr double halfPi = 1.5707963267948966;

// Puts block at the end of a container, then gives it its position and width.
template <typename Block>
std::shared_ptr<Block> put(
    BTBlockContainer& container, std::shared_ptr<Block> block, int32_t position = BTBlock::plusHalf, float width = 0)
{
    container.addBlock(block);
    block->setPosition(position);
    if (width > 0)
        block->setWidth(width);
    return block;
}

std::shared_ptr<BTLoopBlock> loop(uint32_t count)
{
    auto block = BTLoopBlock::make();
    block->setLoopCount(count);
    return block;
}

std::shared_ptr<BTFadeBlock> fade(double left, double right)
{
    auto block = BTFadeBlock::make();
    block->setLeftValue(left);
    block->setRightValue(right);
    return block;
}

std::vector<uint64_t> bitsOf(std::vector<double> const& samples)
{
    std::vector<uint64_t> bits;
    for (double sample : samples)
        bits.push_back(std::bit_cast<uint64_t>(sample));
    return bits;
}

// The shares of the rules' Part on fades: gain × inner, the gain running from left towards right over n samples.
double gain(double left, double right, double t, double n)
{
    return ((right - left) * t) / n + left;
}

} // namespace

// Each arrangement is built on a top-level canvas that allows minus values; the expected samples are worked out
// from the rules for lines, sines, random lines, fades, loops (sample k of a loop of count L over n is entry
// (k × L) mod n of its table, the inner canvas over n) and rows (shares by width).
TEST(NestedSynthesis, LoopsAndFadesInNestedArrangementsYieldTheirSamplesBitForBit)
{
    using Build = std::function<void(BTWaveCanvas&)>;
    struct Case {
        char const* name;
        Build build;
        uint32_t sampleCount;
        std::vector<double> expected;
    };
    auto const bySine = [](double t) { return std::sin((halfPi * t) / 8 + halfPi); }; // falling, 1 to 0 over 8
    auto const faded = [&](double t) { return gain(0.0, 1.0, t, 8) * (0.0 + (1.0 - 0.0) * bySine(t)); };
    auto const risingSine = [](double t) { return -(0.0 + (1.0 - 0.0) * std::sin((halfPi * t) / 4)); };
    auto const randomLine = [](double from, double to, double t) { // two nodes over 4 samples
        double const position = (t / 3) * 1;
        return t == 3 ? to : from + (to - from) * position;
    };
    auto const e = [&](double t) { // the fade of the case with the sine and the random line
        double inner = t < 4 ? risingSine(t) : randomLine(-1.0, 0.5, t - 4);
        return gain(0.5, 1.0, t, 8) * inner;
    };
    auto const l = [&](double t) { // the loop's table in the case with random lines in both halves
        return t < 4 ? randomLine(-0.5, -1.0, t) : randomLine(0.5, 1.0, t - 4);
    };
    Case const cases[] = {
        {"a loop of 2 over a rising line", [](BTWaveCanvas& c) { put(put(c, loop(2))->canvas(), BTLineBlock::make()); },
            4, {0.0, 0.5, 0.0, 0.5}},
        {"a fade in over a flat line",
            [](BTWaveCanvas& c) { put(put(c, fade(0.0, 1.0))->canvas(), BTLineBlock::make(1.0, 1.0)); }, 4,
            {0.0, 0.25, 0.5, 0.75}},
        {"a fade inside a loop of 3 inside a loop of 3, over a falling sine",
            [](BTWaveCanvas& c) {
                auto l1 = put(c, loop(3));
                auto l2 = put(l1->canvas(), loop(3));
                put(put(l2->canvas(), fade(0.0, 1.0))->canvas(), BTSineBlock::make(1.0, 0.0));
            },
            8, // 9k mod 8 = k: every sample of the fade in order
            {faded(0), faded(1), faded(2), faded(3), faded(4), faded(5), faded(6), faded(7)}},
        {"a fade out over lines in both halves, inside a loop in both halves",
            [](BTWaveCanvas& c) {
                auto l = put(c, loop(2), BTBlock::bothHalves);
                auto f = put(l->canvas(), fade(1.0, 0.0), BTBlock::bothHalves);
                put(f->canvas(), BTLineBlock::make(0.0, 1.0), BTBlock::plusHalf);
                put(f->canvas(), BTLineBlock::make(0.0, 1.0), BTBlock::minusHalf);
            },
            8, // the fade: 0, .21875, .375, .46875, -0, -.09375, -.125, -.09375; the loop reads entries 0, 2, 4, 6
            {0.0, 0.375, -0.0, -0.125, 0.0, 0.375, -0.0, -0.125}},
        {"a fade inside a loop of 5 inside a loop of 3, over a sine below and a random line across, beside a line",
            [](BTWaveCanvas& c) {
                auto l1 = put(c, loop(3), BTBlock::bothHalves);
                auto l2 = put(l1->canvas(), loop(5), BTBlock::bothHalves);
                auto f = put(l2->canvas(), fade(0.5, 1.0), BTBlock::bothHalves);
                put(f->canvas(), BTSineBlock::make(0.0, 1.0), BTBlock::minusHalf, 55);
                put(f->canvas(), BTRandomBlock::make({-1.0, 0.5, 0.9}, 0.0f), BTBlock::bothHalves, 55);
                put(c, BTLineBlock::make(0.0, 1.0), BTBlock::plusHalf, 275); // as wide as the outer loop
            },
            16, // 15k mod 8 = 7k mod 8: the fade backwards from its start, then the line over 8
            {e(0), e(7), e(6), e(5), e(4), e(3), e(2), e(1), 0.0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875}},
        {"random lines sized above and negated below inside a loop, beside a fade in the minus half",
            [](BTWaveCanvas& c) {
                auto l = put(c, loop(2), BTBlock::bothHalves);
                put(l->canvas(), BTRandomBlock::make({0.5, -1.0}, 0.0f), BTBlock::minusHalf, 55);
                put(l->canvas(), BTRandomBlock::make({-0.5, 1.0}, 0.0f), BTBlock::plusHalf, 55);
                auto f = put(c, fade(0.0, 1.0), BTBlock::minusHalf); // its own sign plays no part
                put(f->canvas(), BTLineBlock::make(0.0, 1.0), BTBlock::plusHalf, 95); // both blocks 160 wide
            },
            16,
            {l(0), l(2), l(4), l(6), l(0), l(2), l(4), l(6), 0.0, 1.0 / 64, 4.0 / 64, 9.0 / 64, 16.0 / 64, 25.0 / 64,
                36.0 / 64, 49.0 / 64}},
    };
    for (auto const& c : cases) {
        auto canvas = BTWaveCanvas::make(platform::Rect(0, 0, 1000, 200));
        canvas->setAllowsMinusValue(true);
        c.build(*canvas);
        auto samples = readAll(*canvas, c.sampleCount);
        EXPECT_EQ(bitsOf(samples), bitsOf(c.expected)) << c.name << ": " << testing::PrintToString(samples);
    }
}
