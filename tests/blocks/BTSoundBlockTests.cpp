/*
 * Checks the sound block as a whole: what it copies when it is made, its size and buttons, its
 * playback and the picture it draws. A block is made from three lists of line blocks, and its
 * samples are compared with those of an oscillator fed with the same lists. The playback tests
 * pull frames from a test output and turn the main run loop by hand, because the end of a sound
 * reaches the block and its button through that loop. The picture tests draw a block into an image
 * and read single pixels, or look at the paths that the picture is built from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "BlockTestSupport.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTSoundBlock.h"
#include "blocks/BTSoundPicture.h"
#include "platform/audio/TestAudioOutput.h"
#include "platform/controls/Button.h"
#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFocus.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/resources/HelpViewer.h"
#include "platform/resources/ImageResources.h"
#include "platform/runloop/RunLoop.h"
#include "platform/view/Window.h"
#include "support/SampleReading.h"
#include "synthesis/BTAudioClip.h"
#include "synthesis/BTOscillator.h"
#include "synthesis/BTRow.h"

using platform::BitmapImageRep;
using platform::Button;
using platform::Point;
using platform::Rect;
using Pixel = BitmapImageRep::Pixel;

namespace {

// The position says in which half the line stands; the tests of the minus half pass it to get
// values below zero.
std::shared_ptr<BTLineBlock> line(double left, double right, int32_t position = BTBlock::plusHalf)
{
    auto block = BTLineBlock::make(left, right);
    block->setPosition(position);
    return block;
}

// A second of a rising line at 4 Hz under a falling loudness, at a rate small enough to check every sample.
struct Recipe {
    BlockList waveForm {line(0.0, 1.0)};
    BlockList amplitude {line(1.0, 0.25)};
    BlockList frequency {line(0.5, 0.5)};
    double middleFrequency = 4.0;
    double samplingRate = 400.0;
    uint32_t sampleCount = 400;

    std::shared_ptr<BTSoundBlock> make() const
    {
        return BTSoundBlock::make(waveForm, amplitude, frequency, middleFrequency, samplingRate, sampleCount);
    }
    // Renders the lists as they are at the time of the call, so a test that edits the recipe must
    // ask before it does so or keep the earlier samples.
    std::vector<double> expectedSamples() const
    {
        BTOscillator oscillator(
            BTRow(waveForm), BTRow(amplitude), BTRow(frequency), middleFrequency, samplingRate, sampleCount);
        return *oscillator.createAudioClip()->samples();
    }
};

// Expects other objects with the same width and position; the values inside the blocks are not
// compared. The assertion on the sizes comes first, because the loop reads both lists with one
// index.
void expectCopiesOf(BlockList const& copies, BlockList const& originals, char const* name)
{
    ASSERT_EQ(copies.size(), originals.size()) << name;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_NE(copies[i], originals[i]) << name << " " << i << " is a copy";
        EXPECT_EQ(copies[i]->width(), originals[i]->width()) << name << " " << i;
        EXPECT_EQ(copies[i]->position(), originals[i]->position()) << name << " " << i;
    }
}

} // namespace

TEST(BTSoundBlockTest, CreationCopiesTheListsAndRendersTheSoundAtOnce)
{
    Recipe recipe;
    // A second line in the minus half makes a list of two blocks with different positions, so an
    // order or a position lost in copying would show.
    recipe.waveForm.push_back(line(1.0, 0.0, BTBlock::minusHalf));
    auto block = recipe.make();

    expectCopiesOf(*block->waveFormBlocks(), recipe.waveForm, "wave form");
    expectCopiesOf(*block->amplitudeBlocks(), recipe.amplitude, "amplitude");
    expectCopiesOf(*block->frequencyBlocks(), recipe.frequency, "frequency");
    EXPECT_EQ(block->middleFrequency(), 4.0);
    EXPECT_EQ(block->samplingRate(), 400.0);
    EXPECT_EQ(block->sampleCount(), 400u);
    ASSERT_NE(block->audioClip(), nullptr);
    EXPECT_EQ(block->audioClip()->samplingRate(), 400.0);
    EXPECT_EQ(*block->audioClip()->samples(), recipe.expectedSamples());
    EXPECT_FALSE(block->isPlaying());

    // Takes a copy of the samples, not a reference, so that a change made by the edits below could
    // be seen.
    auto before = *block->audioClip()->samples();
    // These edits change the recipe's own blocks after the sound was made; the block's copy must
    // keep its width of 50.
    recipe.waveForm[0]->setWidth(200);
    std::static_pointer_cast<BTLineBlock>(recipe.amplitude[0])->setLeftValue(0.0);
    EXPECT_EQ(block->waveFormBlocks()->at(0)->width(), 50) << "edits on the canvases never reach the sound";
    EXPECT_EQ(*block->audioClip()->samples(), before);
}

TEST(BTSoundBlockTest, ANewSoundBlockIsWideEnoughForItsButtonsAndMayStandInBothHalves)
{
    auto block = Recipe().make();
    EXPECT_EQ(block->minWidth(), 108);
    EXPECT_EQ(block->frame(), platform::Rect(0, 0, 108, 50));
    EXPECT_EQ(block->position(), BTBlock::plusHalf);
    EXPECT_TRUE(block->isResizable());
    EXPECT_TRUE(block->usesCachedImage());
    block->setPosition(BTBlock::bothHalves);
    // Each half is 50 points high, so standing in both doubles the height.
    EXPECT_EQ(block->frame().height(), 100);
}

namespace {

// Returns the first button among the subviews that matches, or null. The block goes on owning the
// button, so the pointer is good only while the block lives.
Button* buttonWhere(BTBlock const& block, auto const& matches)
{
    for (auto const& view : block.subviews()) {
        if (auto* button = dynamic_cast<Button*>(view.get()); button && matches(*button))
            return button;
    }
    return nullptr;
}

Button* buttonWithImage(BTBlock const& block, char const* name)
{
    auto image = platform::ImageResources::imageNamed(name);
    // Buttons are told apart by the identity of their image. The check for a missing image
    // matters: two nulls are equal, so otherwise a button without an image would be found.
    return buttonWhere(block, [&](Button const& b) { return image && b.image() == image; });
}

Button* helpButton(BTBlock const& block)
{
    return buttonWhere(block, [](Button const& b) { return b.bezelStyle() == Button::BezelStyle::HelpButton; });
}

} // namespace

TEST(BTSoundBlockTest, PlayAndSaveSitTopRightLeftOfTheTabAndHelpBottomLeftAsTheBlockGrows)
{
    auto block = Recipe().make();
    auto* play = buttonWithImage(*block, "play");
    auto* save = buttonWithImage(*block, "save");
    auto* help = helpButton(*block);
    ASSERT_TRUE(play && save && help);
    EXPECT_EQ(play, &block->playButton());

    for (auto* button : {play, save}) {
        auto fitted = button->fittingSize();
        // Each button is 4 points larger than its fitting size in both directions.
        EXPECT_EQ(button->frame().size, (platform::Size {fitted.width + 4, fitted.height + 4}));
        EXPECT_EQ(button->bezelStyle(), Button::BezelStyle::RegularSquare);
        EXPECT_EQ(button->title(), "");
        // Flexible margins on the left and below keep these two buttons at the top right when the
        // block grows; the help button below has the opposite margins and stays at the bottom
        // left.
        EXPECT_EQ(button->autoresizingMask(), platform::Autoresizing::MinXMargin | platform::Autoresizing::MinYMargin);
    }
    EXPECT_EQ(play->buttonType(), Button::Type::PushOnPushOff);
    EXPECT_EQ(play->state(), Button::State::Off);
    EXPECT_EQ(save->buttonType(), Button::Type::MomentaryPushIn);
    EXPECT_EQ(help->controlSize(), platform::ControlSize::Mini);
    EXPECT_EQ(help->autoresizingMask(), platform::Autoresizing::MaxXMargin | platform::Autoresizing::MaxYMargin);
    EXPECT_EQ(block->helpAnchor(), "Sound Block Help");

    float const w = play->frame().width();
    float const h = play->frame().height();
    float const saveWidth = save->frame().width();
    struct Case {
        char const* name;
        float width;
        int32_t position;
    };
    // Both cases use the same block, so the second shows that the buttons move with it. At a width
    // of 108 the 8 points at the right edge stay free, so play ends at 108 - 8 - 5 = 95, and save
    // ends 5 points left of where play begins. The top is 50 in the first case and 100 in the
    // second.
    for (auto c : {Case {"new", 108, BTBlock::plusHalf}, Case {"wider, both halves", 300, BTBlock::bothHalves}}) {
        block->setWidth(c.width);
        block->setPosition(c.position);
        float const top = block->bounds().maxY();
        EXPECT_EQ(play->frame().origin, (Point {c.width - 8 - w - 5, top - h - 5})) << c.name;
        EXPECT_EQ(save->frame().origin, (Point {c.width - 8 - w - saveWidth - 10, top - save->frame().height() - 5}))
            << c.name;
        EXPECT_EQ(help->frame().origin, (Point {5, 0})) << c.name;
    }
}

namespace {

// Takes the place of the browser, notes each address and reports success, so that no page is
// really opened.
struct HelpPages : platform::HelpViewer::Backend {
    bool openURL(std::string const& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

} // namespace

TEST(BTSoundBlockTest, TheHelpButtonOpensTheSoundBlocksPage)
{
    auto pages = std::make_unique<HelpPages>();
    // The reference is taken before the ownership moves on. Moving the pointer leaves the object
    // where it is, so the list can still be read afterwards.
    auto& opened = pages->opened;
    auto browser = platform::HelpViewer::setBackend(std::move(pages));
    auto block = Recipe().make();
    helpButton(*block)->performClick();
    ASSERT_EQ(opened.size(), 1u);
    // Only the end is compared, because where the help pages lie is of no interest here.
    EXPECT_TRUE(opened.front().ends_with("/sound-block.html#sound-block")) << opened.front();
    // Puts the earlier backend back for the tests that follow. The list of opened pages must not
    // be read after this, as its owner is replaced.
    platform::HelpViewer::setBackend(std::move(browser));
}

// Five samples are asked for as two. The second falls at 1 * 5 / 2 = 2.5 and is taken from index
// 2, so the result is samples 0 and 2 with no mixing of neighbours.
TEST(BTSoundBlockTest, OnACanvasItsSamplesAreStretchedOverTheRun)
{
    Recipe recipe;
    recipe.sampleCount = 5;
    auto block = recipe.make();
    auto const& s = *block->audioClip()->samples();
    auto squeezed = block->synthesizerWithSampleCount(2);
    ASSERT_NE(squeezed, nullptr);
    EXPECT_EQ(readAll(*squeezed), (std::vector<double> {s[0], s[2]}));
    block->setPosition(BTBlock::minusHalf);
    EXPECT_EQ(readAll(*block->synthesizerWithSampleCount(2)), (std::vector<double> {s[0], s[2]}))
        << "a sound is not turned over in the minus half";
}

TEST(BTSoundBlockTest, ASoundOfNoSamplesIsAnEmptyClip)
{
    Recipe recipe;
    recipe.sampleCount = 0;
    auto block = recipe.make();
    // An empty sound still has a clip, so code that reads it need not treat the length of 0 as a
    // missing sound.
    EXPECT_EQ(block->audioClip()->sampleCount(), 0u);
    EXPECT_EQ(block->sampleCount(), 0u);
}

TEST(BTSoundBlockTest, DescriptionNamesTheThreeLists)
{
    Recipe recipe;
    // An empty list must still appear in the text, as a pair of brackets with nothing between
    // them.
    recipe.frequency.clear();
    auto block = recipe.make();
    auto text = block->description();
    // The qualified call gets the description of the base class and not the override under test.
    auto expectedStart = block->BTBlock::description() + " waveform=(" + block->waveFormBlocks()->at(0)->description()
        + ") amplitude=(" + block->amplitudeBlocks()->at(0)->description() + ") frequency=()";
    EXPECT_EQ(text, expectedStart);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins that way; the address after it differs from run to run.
    EXPECT_EQ(text.rfind("<BTSoundBlock: 0x", 0), 0u) << text;
}

TEST(BTSoundBlockTest, ACopySharesTheRecipeAndTheSamplesButNotThePlayback)
{
    Recipe recipe;
    auto block = recipe.make();
    // Width, position and selection are changed from their defaults first, so that a copy that
    // lost them would be noticed.
    block->setWidth(300);
    block->setPosition(BTBlock::bothHalves);
    block->setSelected(true);
    auto copy = std::dynamic_pointer_cast<BTSoundBlock>(block->copy());
    ASSERT_NE(copy, nullptr);

    // These comparisons are of pointers: the copy refers to the very same lists. The clip further
    // down differs, since each block needs a playback position of its own, but the samples in it
    // are shared.
    EXPECT_EQ(copy->waveFormBlocks(), block->waveFormBlocks()) << "the lists never change, so copies share them";
    EXPECT_EQ(copy->amplitudeBlocks(), block->amplitudeBlocks());
    EXPECT_EQ(copy->frequencyBlocks(), block->frequencyBlocks());
    EXPECT_EQ(copy->middleFrequency(), 4.0);
    EXPECT_EQ(copy->samplingRate(), 400.0);
    EXPECT_EQ(copy->sampleCount(), 400u);
    EXPECT_NE(copy->audioClip(), block->audioClip());
    EXPECT_EQ(copy->audioClip()->samples(), block->audioClip()->samples()) << "the samples are not rendered again";
    EXPECT_EQ(copy->frame().size, (platform::Size {300, 100}));
    EXPECT_TRUE(copy->isSelected());
    EXPECT_EQ(copy->minWidth(), 108);
    EXPECT_TRUE(copy->usesCachedImage());
}

namespace {

class SoundBlockPlayback : public testing::Test {
protected:
    // Drains what earlier tests left for the main loop.
    void SetUp() override { runMainLoop(); }
    void runMainLoop() { platform::RunLoop::main().runOnce(); }
    std::vector<double> pulled(uint32_t frames)
    {
        auto request = output.pull(frames);
        // An expectation and not an assertion, because an assertion cannot leave a method that
        // returns a value. The empty list below then stands for the missing request.
        EXPECT_TRUE(request) << "nothing is playing";
        return request
            ? std::vector<double>(request->channels[0].begin(), request->channels[0].begin() + request->suppliedFrames)
            : std::vector<double> {};
    }

    platform::TestAudioOutput output;
    Recipe recipe;
};

} // namespace

TEST_F(SoundBlockPlayback, PlayAndStopGoThroughTheClip)
{
    auto block = recipe.make();
    auto const& samples = *block->audioClip()->samples();
    block->play();
    EXPECT_TRUE(block->isPlaying());
    EXPECT_EQ(pulled(100), std::vector<double>(samples.begin(), samples.begin() + 100));
    block->stop();
    EXPECT_FALSE(block->isPlaying());
    // The stream may close a little later than the call to stop, so the test waits for it before
    // it asks the output.
    EXPECT_TRUE(output.waitForClosedStreams(1));
    EXPECT_FALSE(output.isPlaying());
    block->play();
    // Stopping keeps the position: 100 samples were pulled before, so the next two are numbers 100
    // and 101.
    EXPECT_EQ(pulled(2), std::vector<double>(samples.begin() + 100, samples.begin() + 102)) << "resumes in place";
}

// The sound has 400 samples, so the second pull of 256 gets the remaining 144. That short pull
// ends the sound, but the block hears of it only when the main loop runs.
TEST_F(SoundBlockPlayback, APlayingBlockStopsAtTheEndOfItsSound)
{
    auto block = recipe.make();
    block->play();
    EXPECT_EQ(pulled(256).size(), 256u);
    EXPECT_EQ(pulled(256).size(), 144u);
    runMainLoop();
    EXPECT_FALSE(block->isPlaying());
    EXPECT_TRUE(output.waitForClosedStreams(1));
    EXPECT_FALSE(output.isPlaying());
}

// Sends real click events through a window, while other tests press the button by program; this
// also covers the path from the window to the button.
TEST_F(SoundBlockPlayback, AClickOnThePlayButtonStartsAndAnotherStops)
{
    auto window = platform::Window::make(Rect(0, 0, 300, 200));
    window->setContentView(platform::View::make());
    auto block = recipe.make();
    window->contentView()->addSubview(block);
    auto& play = block->playButton();
    Point const middle {play.bounds().midX(), play.bounds().midY()};

    platform::EventScript(*window).click(play, middle).dispatch();
    EXPECT_TRUE(block->isPlaying());
    EXPECT_EQ(play.state(), Button::State::On);
    platform::EventScript(*window).click(play, middle).dispatch();
    EXPECT_FALSE(block->isPlaying());
    EXPECT_EQ(play.state(), Button::State::Off);
}

TEST_F(SoundBlockPlayback, ThePlayButtonGoesOffWhenTheSoundHasPlayedToItsEnd)
{
    auto block = recipe.make();
    block->playButton().performClick();
    ASSERT_TRUE(block->isPlaying());
    EXPECT_EQ(block->playButton().state(), Button::State::On);
    // Two pulls of 256 go past the 400 samples, which brings the sound to its end.
    pulled(256);
    pulled(256);
    EXPECT_EQ(block->playButton().state(), Button::State::On) << "the end reaches the button through the main loop";
    runMainLoop();
    EXPECT_FALSE(block->isPlaying());
    EXPECT_EQ(block->playButton().state(), Button::State::Off);
}

TEST_F(SoundBlockPlayback, PlayingByProgramLeavesTheButtonAsItIsUntilTheSoundStops)
{
    auto block = recipe.make();
    block->play();
    EXPECT_EQ(block->playButton().state(), Button::State::Off);
    // Set by hand, because playing by program left it off; only then can the test see that
    // stopping switches it off.
    block->playButton().setState(Button::State::On);
    block->stop();
    EXPECT_EQ(block->playButton().state(), Button::State::Off);
}

TEST_F(SoundBlockPlayback, ACopyOfAPlayingBlockIsSilentUntilPlayedAndPlaysOnItsOwn)
{
    auto block = recipe.make();
    auto const& samples = *block->audioClip()->samples();
    block->playButton().performClick();
    // Moves the original 100 samples on, so that a copy that took over its position would not
    // start at sample 0.
    pulled(100);
    auto copy = std::static_pointer_cast<BTSoundBlock>(block->copy());
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_NE(&copy->playButton(), &block->playButton()) << "a copy has buttons of its own";
    EXPECT_EQ(copy->playButton().state(), Button::State::Off);

    copy->playButton().performClick();
    // With the original stopped, the frames pulled below can come only from the copy.
    block->stop();
    EXPECT_TRUE(copy->isPlaying()) << "stopping the original leaves the copy playing";
    EXPECT_EQ(copy->playButton().state(), Button::State::On);
    EXPECT_EQ(pulled(3), std::vector<double>(samples.begin(), samples.begin() + 3)) << "from its own beginning";
    copy->stop();
    EXPECT_EQ(copy->playButton().state(), Button::State::Off) << "the copy's clip tells the copy";
}

TEST_F(SoundBlockPlayback, DestroyingAPlayingBlockStopsTheSound)
{
    auto block = recipe.make();
    // Since the test holds the clip as well, the clip outlives the block, so the sound must be
    // stopped by the block's going and not by the clip's.
    auto clip = block->audioClip(); // held elsewhere too, as an export would
    block->play();
    pulled(10);
    block.reset();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(output.waitForClosedStreams(1));
    EXPECT_FALSE(output.pull(10));
}

namespace {

// What the block's content hook draws, in y-up coordinates: pixels counted from the bottom left.
class Picture {
public:
    // Draws the block once, into an image of the block's size; later changes to the block do not
    // show in it.
    explicit Picture(BTBlock& block)
        : _image(platform::Image::make(block.frame().size))
    {
        platform::ImageFocus focus(*_image);
        block.draw(focus.context());
    }
    Pixel at(int x, int y) const
    {
        auto bitmap = _image->bestRepresentation();
        // The bitmap counts its rows from the top, so y is turned over: in a picture 50 pixels
        // high, y = 0 is row 49.
        return bitmap->pixelAt(x, bitmap->pixelsHigh() - 1 - y);
    }

private:
    std::shared_ptr<platform::Image> _image;
};

// Asks for a fully opaque pixel with three equal channels; the tolerance is for rounding in the
// shade and allows no tint.
bool isGrey(Pixel p, int level, int tolerance = 1)
{
    return p.alpha == 255 && p.red == p.green && p.green == p.blue && std::abs(p.red - level) <= tolerance;
}

// What a pixel looks like where nothing was drawn.
Pixel const none {};
constexpr int midGrey = 128;

// The picture does not depend on the sample count: it samples the lists at points of its own.
std::shared_ptr<BTSoundBlock> soundOf(BlockList amplitude, BlockList frequency = {})
{
    // No samples are needed, so the count of 0 avoids rendering a sound that nobody looks at. The
    // empty default for the frequency means a block without a pitch curve.
    return BTSoundBlock::make({line(0, 1)}, amplitude, frequency, 100.0, 44100.0, 0);
}

} // namespace

TEST(BTSoundBlockPictureTest, TheLoudnessStandsOnTheBottomHangsFromTheTopOrSpreadsBothWays)
{
    // The spots lie close to both sides of the expected edges. In a height of 50 the picture spans
    // 49 points, so half loudness ends at 24.5: 23 is inside and 26 outside, or the reverse when
    // it hangs from the top. In both halves it spans 99 and spreads 24.75 either way from 49.5, so
    // 27 and 72 are inside while 10 and 76 are not.
    struct Spot {
        int x, y;
        bool painted;
    };
    struct Case {
        char const* name;
        double amplitude;
        int32_t position;
        std::vector<Spot> spots;
    };
    // A 108-point-wide block; the picture spans the bounds less one point in each direction.
    // clang-format off
    Case const cases[] = {
        {"full, plus half",  1.0, BTBlock::plusHalf,   {{54, 0, true}, {54, 47, true}, {3, 20, true}, {104, 20, true}}},
        {"half, plus half",  0.5, BTBlock::plusHalf,   {{54, 10, true}, {54, 23, true}, {54, 26, false}, {54, 40, false}}},
        {"half, minus half", 0.5, BTBlock::minusHalf,  {{54, 10, false}, {54, 23, false}, {54, 26, true}, {54, 40, true}}},
        {"half, both",       0.5, BTBlock::bothHalves, {{54, 10, false}, {54, 27, true}, {54, 50, true}, {54, 72, true},
                                                        {54, 76, false}, {54, 90, false}}},
        {"no half at all",   1.0, 4,                   {{54, 10, false}, {54, 40, false}}},
    };
    // clang-format on
    for (auto const& c : cases) {
        auto block = soundOf({line(c.amplitude, c.amplitude)});
        // The position 4 of the last case stands for neither half, so nothing at all may be
        // painted, even at full loudness.
        block->setPosition(c.position);
        Picture picture(*block);
        for (auto spot : c.spots) {
            auto pixel = picture.at(spot.x, spot.y);
            if (spot.painted)
                EXPECT_TRUE(isGrey(pixel, midGrey)) << c.name << " at " << spot.x << ", " << spot.y << ": " << pixel;
            else
                EXPECT_EQ(pixel, none) << c.name << " at " << spot.x << ", " << spot.y;
        }
    }
}

TEST(BTSoundBlockPictureTest, AFullLoudnessFillsToOnePointBelowTheTopUnderABlackOutline)
{
    auto block = soundOf({line(1, 1)});
    Picture picture(*block);
    for (int x : {10, 54, 100}) {
        EXPECT_TRUE(isGrey(picture.at(x, 47), midGrey)) << x;
        auto outline = picture.at(x, 49); // the outline runs along y = 49, covering half of the top row
        // The top row has the outline but no fill below it, so its pixels are dark yet partly
        // transparent.
        EXPECT_LT(outline.red, 64) << x << ": darkened by the outline";
        EXPECT_GT(outline.alpha, 64) << x;
        EXPECT_LT(outline.alpha, 255) << x << ": the top row is not filled";
    }
    auto side = picture.at(0, 20); // the outline rises at x = 0
    // Here the grey fill lies under the outline, so the pixel is lighter than in the top row and
    // the limit is higher.
    EXPECT_LT(side.red, 100);
}

// The shade is (1 + pitch) / 2 of 255, with the pitch held between -1 and 1. No curve gives 127.5,
// rounded to 128. In the rising case 0.05 gives 133.9 and 0.95 gives 248.6, hence 134 and 249. In
// the case beyond an octave the left half asks for 2 and the right half for -2, and they stop at
// 255 and 0.
TEST(BTSoundBlockPictureTest, EachSliceIsShadedByThePitch)
{
    struct Case {
        char const* name;
        BlockList frequency;
        int left, right, tolerance;
    };
    // At x = 5 and x = 102 of 107 a rising pitch has come 5 % of the way and has 5 % to go.
    Case const cases[] = {
        {"no pitch curve: mid grey", {}, midGrey, midGrey, 1},
        {"an octave up: white", {line(1, 1)}, 255, 255, 1},
        {"an octave down: black", {line(1, 1, BTBlock::minusHalf)}, 0, 0, 1},
        {"beyond an octave: no further", {line(2, 2), line(2, 2, BTBlock::minusHalf)}, 255, 0, 1},
        {"rising from the middle", {line(0, 1)}, 134, 249, 2},
    };
    for (auto const& c : cases) {
        auto block = soundOf({line(1, 1)}, c.frequency);
        Picture picture(*block);
        auto left = picture.at(5, 20);
        auto right = picture.at(102, 20);
        EXPECT_TRUE(isGrey(left, c.left, c.tolerance)) << c.name << ": " << left;
        EXPECT_TRUE(isGrey(right, c.right, c.tolerance)) << c.name << ": " << right;
    }
}

// The selection darkens the cached picture, which was drawn from a selected copy, and once more on top.
TEST(BTSoundBlockPictureTest, ASelectedSoundBlockIsDarkenedTwice)
{
    for (bool selected : {false, true}) {
        auto block = soundOf({line(1, 1)});
        block->setSelected(selected);
        // Drawing the whole view is what fills the cached image, so it has to come before the
        // check of that image.
        auto face = drawnView(*block);
        ASSERT_NE(block->cachedImage(), nullptr);
        // Each darkening multiplies by 0.7, so a selected block shows 128 * 0.49 = 62.72, rounded
        // to 63. A value near 90 would mean that one of the two was missing.
        int const expected = selected ? int(std::lround(midGrey * 0.7 * 0.7)) : midGrey;
        for (auto spot : {Point {30, 10}, Point {54, 10}, Point {90, 10}})
            EXPECT_TRUE(isGrey(pixelAt(*face, int(spot.x), int(spot.y)), expected))
                << "selected " << selected << " at " << spot.x << ": " << pixelAt(*face, int(spot.x), int(spot.y));
    }
}

TEST(BTSoundPictureTest, TheOutlineRunsThroughTheLoudnessAndTheSlicesLieUnderIt)
{
    BlockList amplitude {line(0.0, 1.0)};
    BlockList frequency {line(1.0, 0.0, BTBlock::minusHalf)};
    BTSoundPicture picture {BTRow(amplitude), BTRow(frequency)};

    // The picture takes 256 points from each row, whatever their width, so the test samples its
    // own rows at the same number of points for comparison.
    auto loudness = readAll(*BTRow(amplitude).synthesizerWithSampleCount(256));
    auto pitch = readAll(*BTRow(frequency).synthesizerWithSampleCount(256));
    EXPECT_TRUE(std::equal(pitch.begin(), pitch.end(), picture.colors().begin()));

    using Type = platform::BezierPath::ElementType;
    auto const& outline = picture.strokePath();
    // One move to the start, 256 lines through the loudness and one line down to the base make 258
    // elements.
    ASSERT_EQ(outline.elementCount(), 258);
    EXPECT_EQ(outline.elementAtIndex(0).type, Type::MoveTo);
    EXPECT_EQ(outline.elementAtIndex(0).points[0], (platform::Point {0, 0}));
    for (int i = 0; i < 256; ++i) {
        // Element 0 is the move to the start, so point i of the loudness is element i + 1.
        auto point = outline.elementAtIndex(i + 1).points[0];
        // The position is worked out as i * (1.0 / 255) and then narrowed, because the comparison
        // is exact and i / 255.0 can round differently.
        EXPECT_EQ(point, (platform::Point {float(i * (1.0 / 255)), float(loudness[i])})) << i;
    }
    EXPECT_EQ(outline.elementAtIndex(257).type, Type::LineTo) << "the outline is not closed";
    EXPECT_EQ(outline.elementAtIndex(257).points[0], (platform::Point {1, 0}));

    // Between 256 points there are 255 gaps, and each is filled by one slice.
    ASSERT_EQ(picture.fillPaths().size(), 255u);
    // Slice 7 stands for all of them. It lies between points 7 and 8, from about 0.0275 to 0.0314,
    // going up the left side, along the loudness, down the right side and back along the base.
    auto const& slice = picture.fillPaths()[7];
    ASSERT_EQ(slice.elementCount(), 5);
    float x7 = float(7 * (1.0 / 255)), x8 = float(8 * (1.0 / 255));
    EXPECT_EQ(slice.elementAtIndex(0).points[0], (platform::Point {x7, 0}));
    EXPECT_EQ(slice.elementAtIndex(1).points[0], (platform::Point {x7, float(loudness[7])}));
    EXPECT_EQ(slice.elementAtIndex(2).points[0], (platform::Point {x8, float(loudness[8])}));
    EXPECT_EQ(slice.elementAtIndex(3).points[0], (platform::Point {x8, 0}));
    EXPECT_EQ(slice.elementAtIndex(4).type, Type::ClosePath);
}
