#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "TestPieces.h"
#include "support/RenderComparison.h"
#include "synthesis/BTAudioClip.h"
#include "synthesis/BTFade.h"
#include "synthesis/BTOscillator.h"
#include "synthesis/BTPCMSynthesizer.h"
#include "synthesis/BTRandomSynthesizer.h"
#include "synthesis/BTSineSynthesizer.h"

using rendercomparison::expectEveryReadingAlike;
using rendercomparison::expectEveryRenderingAlike;

namespace {

// A generator that can only be read in order, as a kind might be that is no closed form: the rows and sounds
// around it must fall back to reading it so.
class InOrderOnly final : public BTSynthesizer {
public:
    explicit InOrderOnly(std::unique_ptr<BTSynthesizer> inner)
        : BTSynthesizer(inner->sampleCount())
        , _inner(std::move(inner))
    {
    }
    double nextSample() override
    {
        incrementSampleTime();
        return _inner->nextSample();
    }

private:
    std::unique_ptr<BTSynthesizer> _inner;
};

// Random rows of the pieces that blocks make: lines, sines and random curves in every position, fades and loops
// of rows of their own, clips, and now and then a piece that can only be read in order.
class RandomRows {
public:
    explicit RandomRows(uint32_t seed)
        : _random(seed)
    {
    }

    std::mt19937& random() { return _random; }

    TestPieces row(int depth, bool inOrderOnly = true)
    {
        TestPieces pieces;
        uint32_t const count = _random() % 6;
        for (uint32_t i = 0; i < count; ++i)
            pieces.push_back(std::make_shared<TestPiece>(width(), make(depth, inOrderOnly)));
        return pieces;
    }

    double value(double range = 1.5) { return std::uniform_real_distribution<double>(-range, range)(_random); }

private:
    // Mostly widths that divide no count; some of no width at all.
    float width()
    {
        if (_random() % 8 == 0)
            return 0.0f;
        return std::uniform_real_distribution<float>(0.5f, 300.0f)(_random);
    }

    TestPiece::Make make(int depth, bool inOrderOnly)
    {
        auto made = makeKind(depth, inOrderOnly);
        if (!inOrderOnly || _random() % 12 != 0)
            return made;
        return [made](uint32_t n) { return std::make_unique<InOrderOnly>(made(n)); };
    }

    TestPiece::Make makeKind(int depth, bool inOrderOnly)
    {
        double const left = value();
        double const right = _random() % 5 == 0 ? left : value();
        bool const minusHalf = _random() % 3 == 0;
        switch (_random() % (depth > 0 ? 6 : 4)) {
        case 0:
            return [=](uint32_t n) { return std::make_unique<BTLineSynthesizer>(left, right, minusHalf, n); };
        case 1:
            return [=](uint32_t n) { return std::make_unique<BTSineSynthesizer>(left, right, minusHalf, n); };
        case 2:
            return [nodes = nodes()](uint32_t n) { return std::make_unique<BTRandomSynthesizer>(nodes, n); };
        case 3:
            return [clip = clip()](uint32_t n) { return std::make_unique<BTPCMSynthesizer>(*clip, n); };
        case 4: {
            auto inner = std::make_shared<TestPieces>(row(depth - 1, inOrderOnly));
            return [=](uint32_t n) { return std::make_unique<BTFade>(BTRow(*inner), left, right, n); };
        }
        default: {
            auto inner = std::make_shared<TestPieces>(row(depth - 1, inOrderOnly));
            uint32_t const loopCount = _random() % 4 == 0 ? _random() : _random() % 8;
            return [=](uint32_t n) { return std::make_unique<BTOscillator>(BTRow(*inner), loopCount, n); };
        }
        }
    }

    // As a random block gives them in either half or in both.
    std::vector<double> nodes()
    {
        std::vector<double> nodes(_random() % 7);
        int const position = 1 + _random() % 3;
        for (auto& node : nodes) {
            node = value();
            if (position != 1)
                node = position == 3 ? -std::abs(node) : std::abs(node);
        }
        return nodes;
    }

    std::shared_ptr<BTAudioClip> clip()
    {
        std::vector<double> samples(_random() % 50);
        for (auto& sample : samples)
            sample = value();
        return BTAudioClip::make(44100.0, std::make_shared<std::vector<double> const>(std::move(samples)));
    }

    std::mt19937 _random;
};

// The pitch in hertz that a sound's offsets play around: mostly sound ones, but also none, negative ones (whose
// steps wrap the phase around 2^32) and huge ones.
double middleFrequency(RandomRows& rows)
{
    switch (rows.random()() % 10) {
    case 0:
        return 0.0;
    case 1:
        return -rows.value(900.0);
    case 2:
        return 1e12;
    default:
        return std::abs(rows.value(2000.0));
    }
}

} // namespace

TEST(ChunkedRendering, EveryReadingOfARandomRowGivesTheSamplesOfOneCallPerSample)
{
    RandomRows rows(18);
    for (int run = 0; run < 300; ++run) {
        auto const row = rows.row(3);
        uint32_t const n = rendercomparison::randomCount(rows.random(), run);
        expectEveryReadingAlike(
            BTRow(row), n, rows.random(), "row " + std::to_string(run) + " of " + std::to_string(n));
    }
}

TEST(ChunkedRendering, RowsOfAboutTwoToTheTwentyFourSamples)
{
    RandomRows rows(24);
    for (uint32_t n : {(1u << 24) - 1, 1u << 24, (1u << 24) + 1}) {
        auto const row = rows.row(1);
        expectEveryReadingAlike(BTRow(row), n, rows.random(), "row of " + std::to_string(n));
    }
}

TEST(ChunkedRendering, EveryRenderingOfARandomSoundGivesTheSamplesOfOneCallPerSample)
{
    RandomRows rows(5);
    for (int run = 0; run < 200; ++run) {
        auto const waveForm = rows.row(2);
        auto const amplitude = rows.row(2);
        // Pitch curves of a few octaves either way, which also stay the same over stretches.
        auto const frequency = rows.row(2);
        uint32_t const n = rendercomparison::randomCount(rows.random(), run);
        double const rate = run % 3 == 0 ? 44100.0 : std::abs(rows.value(96000.0)) + 1.0;
        BTRow const waveFormRow(waveForm), amplitudeRow(amplitude), frequencyRow(frequency);
        rendercomparison::Sound const sound {waveFormRow, amplitudeRow, frequencyRow, middleFrequency(rows), rate, n};
        expectEveryRenderingAlike(sound, rows.random(), "sound " + std::to_string(run) + " of " + std::to_string(n));
    }
}

TEST(ChunkedRendering, ASoundOfMoreThanTwoToTheTwentyFourSamples)
{
    RandomRows rows(7);
    TestPieces const waveForm = rows.row(1, false);
    TestPieces const amplitude {linePiece(50, 1.0, 0.0)};
    TestPieces const frequency {linePiece(30, -1.0, 1.0), linePiece(20, 0.5, 0.5)};
    BTRow const waveFormRow(waveForm), amplitudeRow(amplitude), frequencyRow(frequency);
    rendercomparison::Sound const sound {waveFormRow, amplitudeRow, frequencyRow, 452.5, 44100.0, (1u << 24) + 1};
    expectEveryRenderingAlike(sound, rows.random(), "long sound");
}

// While the phase may wrap around 2^32 before the modulo, the loop can't be read out of order: sample k no longer
// reads entry k × step modulo the count.
TEST(ChunkedRendering, ALoopWhosePhaseWrapsAroundIsReadInOrder)
{
    uint32_t const n = 3'000'000'000u;
    TestPieces const inner {linePiece(50, 0.0, 1.0)};
    BTOscillator loop(BTRow(inner), 0x80000000u, n); // the step is 2^31: 0, 2^31, 2^32 = 0 …
    EXPECT_FALSE(loop.isClosedForm());
    std::vector<double> samples(4);
    loop.fill(samples.data(), 4);
    double const half = 0x80000000u / double(n);
    EXPECT_EQ(samples, (std::vector<double> {0.0, half, 0.0, half}));
}
