#include <gtest/gtest.h>

#include <vector>

#include "CanvasWorkspace.h"
#include "blocks/BTFadeBlock.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTLoopBlock.h"
#include "support/SampleReading.h"

using platform::Rect;

namespace {

constexpr int depth = 50;
constexpr uint32_t sampleCount = 16;

// Loops of 3 and fades from 0.5 to 1 taking turns, 50 deep, around one flat red line 50 wide, on a canvas in a
// document window. Built from the outside in, so every block enters a canvas that is already in the window.
class DeepNesting : public testing::Test {
protected:
    void SetUp() override
    {
        w.canvas->setBlockColor(platform::Color::colorWithDeviceRed(1, 0, 0, 1));
        BTBlockContainer* container = w.canvas.get();
        for (int level = 0; level < depth; ++level) {
            std::shared_ptr<BTContainerBlock> block;
            if (level % 2 == 0) {
                auto loop = BTLoopBlock::make();
                loop->setLoopCount(3);
                block = loop;
            } else {
                auto fade = BTFadeBlock::make();
                fade->setLeftValue(0.5);
                block = fade;
            }
            w.add(block, *container);
            nest.push_back(block);
            container = &block->canvas();
        }
        line = w.add(BTLineBlock::make(1.0, 1.0), *container);
    }

    // The rules level by level from the inside out: a fade scales sample t by its gain, a loop of 3 plays entry
    // 3k mod n of its table, and each inner canvas holds one block, which takes the whole count.
    static std::vector<double> expectedSamples()
    {
        std::vector<double> samples(sampleCount, 1.0);
        for (int level = depth - 1; level >= 0; --level) {
            std::vector<double> outer(sampleCount);
            for (uint32_t t = 0; t < sampleCount; ++t)
                outer[t] = level % 2 == 0 ? samples[(3 * t) % sampleCount]
                                          : (((1.0 - 0.5) * t) / sampleCount + 0.5) * samples[t];
            samples = outer;
        }
        return samples;
    }

    CanvasWorkspace w;
    std::vector<std::shared_ptr<BTContainerBlock>> nest;
    std::shared_ptr<BTLineBlock> line;
};

} // namespace

TEST_F(DeepNesting, FiftyLevelsLayOut)
{
    float width = 50;
    for (int level = depth - 1; level >= 0; --level) {
        width += level % 2 == 0 ? 50 : 65;
        EXPECT_EQ(nest[level]->frame().width(), width) << level;
    }
    EXPECT_EQ(w.canvas->frame().width(), width + 20);
    auto placed = line->convertRectToView(line->bounds(), w.canvas.get());
    EXPECT_EQ(placed, Rect(10 + 25 * 40 + 25 * 45, 100, 50, 50)) << "behind the left strips of all levels";
}

TEST_F(DeepNesting, FiftyLevelsDrawDownToTheInnermostBlock)
{
    auto picture = drawnView(*w.canvas);
    auto placed = line->convertRectToView(line->bounds(), w.canvas.get());
    EXPECT_EQ(
        pixelAt(*picture, int(placed.midX()), int(placed.midY())), (platform::BitmapImageRep::Pixel {255, 0, 0, 255}));
}

TEST_F(DeepNesting, FiftyLevelsRenderAndCopy)
{
    auto samples = readAll(*w.canvas, sampleCount);
    EXPECT_EQ(samples, expectedSamples());
    auto copy = nest.front()->copy();
    EXPECT_EQ(readAll(*copy, sampleCount), samples);
}

TEST_F(DeepNesting, FiftyLevelsPassSelectionAndPositionDown)
{
    w.act([&] { nest.front()->setSelected(true); });
    EXPECT_TRUE(line->isSelected());
    {
        platform::UndoRegistrationPause pause(&w.undo());
        for (auto const& block : nest)
            block->setPosition(BTBlock::bothHalves);
    }
    EXPECT_EQ(nest.back()->frame().height(), 100);
    w.act([&] { nest.front()->setPosition(BTBlock::plusHalf); });
    EXPECT_EQ(nest.back()->position(), BTBlock::plusHalf);
    EXPECT_EQ(nest.back()->frame().height(), 50);
    w.undo().undo();
    EXPECT_EQ(nest.back()->position(), BTBlock::bothHalves) << "one step back, to every depth";
}
