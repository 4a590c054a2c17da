/*
 * Builds random nested canvases from fixed seeds and hands them to the rendercomparison helpers,
 * first as single canvases and then as the wave form, amplitude and frequency of a sound. One
 * generator serves a whole test: canvases, sample counts and the helpers all draw from it in turn.
 * An extra or missing draw therefore changes the cases that follow it, and a failing run is
 * reached again only by going through the runs before it.
 */
#include <gtest/gtest.h>

#include <random>

#include "blocks/BTFadeBlock.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTLoopBlock.h"
#include "blocks/BTRandomBlock.h"
#include "blocks/BTSineBlock.h"
#include "blocks/BTSoundBlock.h"
#include "containers/BTWaveCanvas.h"
#include "support/RenderComparison.h"

namespace {

// Random canvases of the blocks themselves: lines, sines and random blocks, loops and fades with canvases of their
// own, and short sounds as material, in every position a canvas that takes minus values allows, at random widths.
class RandomCanvases {
public:
    explicit RandomCanvases(uint32_t seed)
        : _random(seed)
    {
    }

    std::mt19937& random() { return _random; }

    std::shared_ptr<BTWaveCanvas> canvas(int depth)
    {
        auto canvas = BTWaveCanvas::make(platform::Rect(0, 0, 1000, 200));
        canvas->setAllowsMinusValue(true);
        fill(*canvas, depth);
        return canvas;
    }

private:
    double value() { return std::uniform_real_distribution<double>(-1.0, 1.0)(_random); }

    // Adds 0 to 4 blocks and calls itself for the canvas of each container block among them. The
    // recursion ends because make() yields containers only while depth is above 0: from depth 3,
    // blocks lie at most three containers deep.
    void fill(BTWaveCanvas& canvas, int depth)
    {
        uint32_t const count = _random() % 5;
        for (uint32_t i = 0; i < count; ++i) {
            auto block = make(depth);
            canvas.addBlock(block);
            int32_t const positions[] = {BTBlock::bothHalves, BTBlock::plusHalf, BTBlock::minusHalf};
            int32_t const position = positions[_random() % 3];
            // A block that cannot span both halves keeps the position it already has when
            // bothHalves is drawn.
            if (position != BTBlock::bothHalves || block->allowsDoubleSize())
                block->setPosition(position);
            // The block's own minimum is the lower bound, which the distribution needs to be no
            // greater than 300.
            block->setWidth(std::uniform_real_distribution<float>(block->minWidth(), 300.0f)(_random));
            if (auto* container = dynamic_cast<BTContainerBlock*>(block.get()))
                fill(container->canvas(), depth - 1);
        }
    }

    std::shared_ptr<BTBlock> make(int depth)
    {
        // At depth 0 the draw stops at 3, which leaves out the loop and the fade, the two kinds
        // that hold further blocks.
        switch (_random() % (depth > 0 ? 6 : 4)) {
        case 0:
            return BTLineBlock::make(value(), value());
        case 1:
            return BTSineBlock::make(value(), value());
        case 2: {
            std::vector<double> nodes(BTRandomBlock::storedNodeCount);
            for (auto& node : nodes)
                node = value();
            return BTRandomBlock::make(nodes, std::uniform_real_distribution<float>(0.0f, 1.0f)(_random));
        }
        case 3:
            return BTSoundBlock::make({BTSineBlock::make(0.0, 1.0)}, {BTLineBlock::make(value(), value())}, {},
                std::abs(value()) * 100, 44100.0, 1 + _random() % 3000);
        case 4: {
            auto loop = BTLoopBlock::make();
            loop->setLoopCount(1 + _random() % 9);
            return loop;
        }
        default: {
            auto fade = BTFadeBlock::make();
            fade->setLeftValue(value());
            fade->setRightValue(value());
            return fade;
        }
        }
    }

    std::mt19937 _random;
};

} // namespace

TEST(ChunkedBlockRendering, EveryReadingOfARandomCanvasGivesTheSamplesOfOneCallPerSample)
{
    RandomCanvases canvases(14);
    for (int run = 0; run < 100; ++run) {
        auto const canvas = canvases.canvas(3);
        // Drawn after the canvas from the same generator; the count also goes into the message, as
        // a failure may depend on it.
        uint32_t const n = rendercomparison::randomCount(canvases.random(), run);
        rendercomparison::expectEveryReadingAlike(
            *canvas, n, canvases.random(), "canvas " + std::to_string(run) + " of " + std::to_string(n));
    }
}

TEST(ChunkedBlockRendering, EveryRenderingOfRandomCanvasesGivesTheSamplesOfOneCallPerSample)
{
    RandomCanvases canvases(15);
    for (int run = 0; run < 60; ++run) {
        auto const waveForm = canvases.canvas(2);
        auto const amplitude = canvases.canvas(2);
        auto const frequency = canvases.canvas(2);
        uint32_t const n = rendercomparison::randomCount(canvases.random(), run);
        // Doubles from 80 up to 2560: a draw of 3 gives 80 × 8 = 640.
        double const middleFrequency = 80.0 * std::pow(2.0, double(canvases.random()() % 6));
        rendercomparison::Sound const sound {*waveForm, *amplitude, *frequency, middleFrequency, 44100.0, n};
        rendercomparison::expectEveryRenderingAlike(
            sound, canvases.random(), "sound " + std::to_string(run) + " of " + std::to_string(n));
    }
}
