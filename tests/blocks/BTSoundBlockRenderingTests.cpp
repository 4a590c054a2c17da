/*
 * Checks how a sound block renders a long sound in the background while the main thread goes on. A
 * block starts rendering when it is made; its progress and its finished clip reach it through a
 * run loop that the tests turn by hand, so nothing arrives until a test runs the loop or asks the
 * block for the sound directly. The tests play, stop, cancel, copy and destroy blocks in that gap
 * and compare the outcome with samples rendered separately by an oscillator. Playback goes to a
 * test output from which frames are pulled by hand.
 */
#include <gtest/gtest.h>

#include <thread>

#include "blocks/BTLineBlock.h"
#include "blocks/BTSineBlock.h"
#include "blocks/BTSoundBlock.h"
#include "platform/audio/TestAudioOutput.h"
#include "platform/controls/Button.h"
#include "platform/controls/ProgressIndicator.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "support/SampleReading.h"
#include "synthesis/BTOscillator.h"
#include "synthesis/BTPCMSynthesizer.h"
#include "synthesis/BTRow.h"

using platform::Button;

namespace {

// Sounds just over the longest one rendered at once, at a rate small enough to render in a blink.
struct LongSound {
    BlockList waveForm {BTSineBlock::make(0.0, 1.0), BTSineBlock::make(1.0, 0.0)};
    BlockList amplitude {BTLineBlock::make(1.0, 0.25)};
    BlockList frequency {BTLineBlock::make(0.0, 0.5)};
    double samplingRate = 400.0;
    // One sample more than the limit is enough to send the rendering to the background.
    uint32_t sampleCount = static_cast<uint32_t>(BTSoundBlock::longestSoundRenderedAtOnce * 400.0) + 1;

    std::shared_ptr<BTSoundBlock> make(
        BTSoundBlock::Rendering rendering = BTSoundBlock::Rendering::InTheBackgroundWhenLong) const
    {
        return BTSoundBlock::make(waveForm, amplitude, frequency, 4.0, samplingRate, sampleCount, rendering);
    }
    // Renders the same lists on the calling thread without any block, which gives the tests a
    // reference that background work cannot affect.
    std::vector<double> expectedSamples() const
    {
        BTOscillator oscillator(BTRow(waveForm), BTRow(amplitude), BTRow(frequency), 4.0, samplingRate, sampleCount);
        return readAll(oscillator);
    }
};

// Gives null when no progress indicator is among the subviews, which the tests take to mean that
// no progress is shown.
platform::ProgressIndicator* progressIndicatorOf(BTSoundBlock const& block)
{
    for (auto const& view : block.subviews()) {
        if (auto* indicator = dynamic_cast<platform::ProgressIndicator*>(view.get()))
            return indicator;
    }
    return nullptr;
}

class SoundBlockRendering : public testing::Test {
protected:
    // Runs the main loop until the render's end has been handed over; what arrives does not depend on how often.
    void runUntilRendered(BTSoundBlock const& block)
    {
        // The number of turns is capped so that a render that never ends fails the test and does
        // not hang it. Yielding gives the rendering thread time to get on.
        for (int turn = 0; block.isRendering() && turn < 100000; ++turn) {
            loop.runOnce();
            std::this_thread::yield();
        }
        // A failed assertion leaves only this method, not the test that called it, so callers
        // check the clip again before they use it.
        ASSERT_FALSE(block.isRendering()) << "the render never ended";
    }
    // Returns just the frames that were supplied, which can be fewer than asked for, and an empty
    // list when there is no request at all.
    std::vector<double> pulled(uint32_t frames)
    {
        auto request = output.pull(frames);
        return request
            ? std::vector<double>(request->channels[0].begin(), request->channels[0].begin() + request->suppliedFrames)
            : std::vector<double> {};
    }

    // The loop and the output exist before a test makes its first block and outlive the blocks
    // that are local to the test.
    platform::ManualRunLoop loop;
    platform::TestAudioOutput output;
    LongSound sound;
};

} // namespace

TEST_F(SoundBlockRendering, ASoundUpToTheLimitIsReadyAtOnceAndALongerOneRendersOffTheMainThread)
{
    struct Case {
        char const* name;
        uint32_t sampleCount;
        BTSoundBlock::Rendering rendering;
        bool readyAtOnce;
    };
    using enum BTSoundBlock::Rendering;
    // The limit is a length in seconds, so it is multiplied by the rate of 400; the 1600 samples
    // of the first case last four seconds.
    uint32_t const limit = static_cast<uint32_t>(BTSoundBlock::longestSoundRenderedAtOnce * sound.samplingRate);
    Case const cases[] = {
        {"the default four seconds", 1600, InTheBackgroundWhenLong, true},
        {"up to the limit", limit, InTheBackgroundWhenLong, true},
        {"one sample longer", limit + 1, InTheBackgroundWhenLong, false},
        {"asked for at once, as reading a project and the command line do", limit + 1, AtOnce, true},
    };
    for (auto const& c : cases) {
        sound.sampleCount = c.sampleCount;
        auto block = sound.make(c.rendering);
        EXPECT_EQ(block->audioClip() != nullptr, c.readyAtOnce) << c.name;
        EXPECT_EQ(block->isRendering(), !c.readyAtOnce) << c.name;
        EXPECT_EQ(progressIndicatorOf(*block) != nullptr, !c.readyAtOnce) << c.name << ": progress is shown";
        // Returns at once for the cases that are ready, so the checks below hold for both ways of
        // rendering.
        runUntilRendered(*block);
        ASSERT_TRUE(block->audioClip()) << c.name;
        EXPECT_EQ(*block->audioClip()->samples(), sound.expectedSamples()) << c.name << ": bit for bit";
        EXPECT_EQ(block->audioClip()->samplingRate(), sound.samplingRate) << c.name;
        EXPECT_EQ(progressIndicatorOf(*block), nullptr) << c.name;
        EXPECT_EQ(block->renderingProgress(), 1.0) << c.name;
    }
}

TEST_F(SoundBlockRendering, ShowsItsProgressWhileItRendersAndRedrawsItsPictureAtTheEnd)
{
    auto block = sound.make();
    auto* indicator = progressIndicatorOf(*block);
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->maxValue(), 1.0);
    EXPECT_LT(indicator->frame().maxY(), block->playButton().frame().minY()) << "below the buttons";
    std::vector<double> heard;
    auto observation = block->observeRendering([&] {
        heard.push_back(block->renderingProgress());
        if (auto* shown = progressIndicatorOf(*block)) {
            // The indicator may lag behind the block's progress when the news arrives, but must
            // not run ahead of it.
            EXPECT_LE(shown->doubleValue(), block->renderingProgress()) << "as far as the render had come";
        }
    });
    // Cleared by hand, so that the flag found set at the end must come from the rendering.
    block->setNeedsToUpdateCachedImage(false);
    runUntilRendered(*block);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 1.0) << "the last news is the sound";
    // Equal neighbours are allowed: progress may be reported twice but must not go back.
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_TRUE(block->needsToUpdateCachedImage()) << "the cached picture showed the progress bar";
}

TEST_F(SoundBlockRendering, PlayingWhileItRendersPlaysTheSoundWhenItIsThere)
{
    auto block = sound.make();
    block->play();
    // A play that still waits for its sound counts as playing, although the output is silent.
    EXPECT_TRUE(block->isPlaying()) << "it will play";
    EXPECT_FALSE(output.isPlaying());
    EXPECT_EQ(block->playButton().state(), Button::State::Off) << "playing by program leaves the button";
    runUntilRendered(*block);
    EXPECT_TRUE(output.isPlaying());
    auto const expected = sound.expectedSamples();
    EXPECT_EQ(pulled(5), std::vector<double>(expected.begin(), expected.begin() + 5)) << "from the beginning";
}

TEST_F(SoundBlockRendering, StoppingBeforeTheSoundIsThereKeepsItSilent)
{
    auto block = sound.make();
    block->playButton().performClick();
    EXPECT_TRUE(block->isPlaying());
    EXPECT_EQ(block->playButton().state(), Button::State::On);
    // The second click takes back the waiting play but not the rendering, which still ends with a
    // clip.
    block->playButton().performClick();
    EXPECT_FALSE(block->isPlaying());
    EXPECT_EQ(block->playButton().state(), Button::State::Off);
    runUntilRendered(*block);
    EXPECT_FALSE(output.isPlaying());
    EXPECT_TRUE(block->audioClip());
}

TEST_F(SoundBlockRendering, CancellingLeavesTheBlockWithoutASoundUntilItRendersAgain)
{
    auto block = sound.make();
    block->play();
    block->cancelRendering();
    EXPECT_FALSE(block->isRendering());
    EXPECT_FALSE(block->isPlaying()) << "the pending play is dropped";
    EXPECT_EQ(progressIndicatorOf(*block), nullptr);
    int news = 0;
    auto observation = block->observeRendering([&] { ++news; });
    // This turn would deliver anything the cancelled render had left for the main loop.
    loop.runOnce();
    EXPECT_EQ(block->audioClip(), nullptr);
    EXPECT_EQ(news, 0) << "nothing arrives from the cancelled render";
    EXPECT_EQ(block->renderingProgress(), 0.0);

    block->startRendering();
    EXPECT_TRUE(block->isRendering());
    runUntilRendered(*block);
    ASSERT_TRUE(block->audioClip());
    EXPECT_EQ(*block->audioClip()->samples(), sound.expectedSamples());
    // The play dropped by the cancellation does not come back with the new sound.
    EXPECT_FALSE(output.isPlaying());
}

TEST_F(SoundBlockRendering, PlayingABlockWithoutASoundRendersIt)
{
    auto block = sound.make();
    block->cancelRendering();
    block->play();
    EXPECT_TRUE(block->isRendering());
    runUntilRendered(*block);
    EXPECT_TRUE(output.isPlaying());
}

TEST_F(SoundBlockRendering, ACopyMadeWhileItRendersWaitsForTheSameRender)
{
    auto block = sound.make();
    auto copy = std::static_pointer_cast<BTSoundBlock>(block->copy());
    EXPECT_TRUE(copy->isRendering());
    EXPECT_NE(progressIndicatorOf(*copy), nullptr);
    // Each block has a rendering state of its own, so both have to be waited for, although one
    // render serves them.
    runUntilRendered(*block);
    runUntilRendered(*copy);
    ASSERT_TRUE(block->audioClip() && copy->audioClip());
    EXPECT_NE(copy->audioClip(), block->audioClip()) << "a clip of its own";
    // Compares the pointers, not the values: both clips hold the same list of samples.
    EXPECT_EQ(copy->audioClip()->samples(), block->audioClip()->samples()) << "rendered once";

    // A copy keeps the render going when the block it came from lets go of it.
    auto original = sound.make();
    auto kept = std::static_pointer_cast<BTSoundBlock>(original->copy());
    // The original first cancels and then goes away, so from here on only the copy wants the
    // render.
    original->cancelRendering();
    original.reset();
    runUntilRendered(*kept);
    ASSERT_TRUE(kept->audioClip());
    EXPECT_EQ(*kept->audioClip()->samples(), sound.expectedSamples());
}

TEST_F(SoundBlockRendering, ABlockDestroyedWhileItRendersHearsNothingMore)
{
    auto block = sound.make();
    int news = 0;
    auto observation = block->observeRendering([&] { ++news; });
    // The block goes before the loop turns, so a delivery that is still under way finds no block
    // to tell.
    block.reset();
    loop.runOnce();
    EXPECT_EQ(news, 0);
}

TEST_F(SoundBlockRendering, WhoeverNeedsTheSoundNowGetsItWithoutTheRunLoop)
{
    auto block = sound.make();
    auto const expected = sound.expectedSamples();
    // Stretches the expected samples to 1000 in the same way as the block should, which gives the
    // reference for both blocks below.
    BTPCMSynthesizer material(std::make_shared<std::vector<double> const>(expected), 1000);
    auto const expectedMaterial = readAll(material);
    EXPECT_EQ(readAll(*block->synthesizerWithSampleCount(1000)), expectedMaterial)
        << "a canvas that reads the block waits for its sound";

    // The loop has not been turned in this test, so the clip checked below can only have come from
    // this direct call.
    block->renderSound();
    EXPECT_FALSE(block->isRendering()) << "rendering now waits for the render under way";
    ASSERT_TRUE(block->audioClip());
    EXPECT_EQ(*block->audioClip()->samples(), expected);

    // This block has neither a clip nor a render under way, so the request itself has to start one
    // and wait for it.
    auto cancelled = sound.make();
    cancelled->cancelRendering();
    EXPECT_EQ(readAll(*cancelled->synthesizerWithSampleCount(1000)), expectedMaterial)
        << "a block without a sound renders it for the canvas";
}
