/*
 * Plays clips into a test device and checks what the device receives, where playback resumes and
 * when the delegate hears of a stop. The test acts as the device by pulling requests: the clip
 * renders during a pull, but one that has reached its end is stopped when the main loop next runs.
 * A call of stop() takes effect at once, while the stream is closed away from the test thread, so
 * a test can hold that back or wait for it. Samples count up from 1, so a value tells its place in
 * the clip and 0 means silence.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <numeric>

#include "platform/audio/TestAudioOutput.h"
#include "platform/runloop/RunLoop.h"
#include "synthesis/BTAudioClip.h"

namespace {

class CountingDelegate final : public BTAudioClipDelegate {
public:
    void audioClipStopped() override { ++stops; }
    int stops = 0;
};

// Sample i has the value i + 1: after one request of 512 frames the next value is 513.
std::shared_ptr<BTAudioClip> rampClip(uint32_t count, double rate = 44100.0)
{
    std::vector<double> samples(count);
    std::iota(samples.begin(), samples.end(), 1.0);
    return BTAudioClip::make(rate, std::make_shared<std::vector<double> const>(std::move(samples)));
}

std::vector<double> ramp(double first, uint32_t count)
{
    std::vector<double> samples(count);
    std::iota(samples.begin(), samples.end(), first);
    return samples;
}

// The count must not exceed the number of samples, as nothing checks it here.
std::vector<double> head(std::vector<double> const& samples, uint32_t count)
{
    return {samples.begin(), samples.begin() + count};
}

class AudioClipPlayback : public testing::Test {
protected:
    // Runs what an earlier test may have left waiting in the main loop, which the whole process
    // shares, before this test counts anything.
    void SetUp() override { platform::RunLoop::main().runOnce(); }
    void TearDown() override { EXPECT_EQ(output.stopsOnTestThread(), 0u) << "stopping waited for the device"; }

    // One request of the device, checked to reach both channels alike.
    platform::TestAudioOutput::Request pull(uint32_t frames = 512)
    {
        auto request = output.pull(frames);
        EXPECT_TRUE(request) << "nothing is playing";
        if (!request)
            return {};
        EXPECT_EQ(request->channels.size(), 2u);
        EXPECT_EQ(std::memcmp(request->channels[0].data(), request->channels[1].data(), frames * sizeof(double)), 0)
            << "both channels carry the same bytes";
        return *request;
    }

    // A device that asks now gets nothing of the clip: silence from a stream being stopped, or no stream at all.
    bool suppliesNothing()
    {
        // The pull is itself a request, so a clip that was still playing would move on by up to
        // 512 frames here.
        auto const request = output.pull(512);
        return !request || request->suppliedFrames == 0;
    }

    void runMainLoop() { platform::RunLoop::main().runOnce(); }

    // A member of the fixture, so it outlives the clips that the test bodies hold as locals.
    platform::TestAudioOutput output;
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
};

} // namespace

TEST_F(AudioClipPlayback, PlaysToItsEndThenStopsAndRewinds)
{
    auto clip = rampClip(1000);
    clip->setDelegate(delegate);
    clip->play();
    EXPECT_TRUE(clip->isPlaying());

    auto first = pull();
    EXPECT_EQ(first.suppliedFrames, 512u);
    EXPECT_EQ(first.channels[0], ramp(1, 512));
    auto second = pull();
    // 1000 − 512 leaves 488 samples, and 488 doubles of 8 bytes make the 3904.
    EXPECT_EQ(second.suppliedFrames, 488u) << "a byte size of 3904";
    EXPECT_EQ(head(second.channels[0], 488), ramp(513, 488));
    EXPECT_EQ(second.channels[0][488], 0.0) << "the rest of the request is silence";
    EXPECT_TRUE(clip->isPlaying()) << "the stop waits for the main loop";

    runMainLoop();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(delegate->stops, 1);
    // The stop returns before its stream has closed, so this has to wait before asking whether the
    // output still plays.
    EXPECT_TRUE(output.waitForClosedStreams(1));
    EXPECT_FALSE(output.isPlaying());

    clip->play();
    EXPECT_EQ(head(pull(4).channels[0], 4), ramp(1, 4)) << "after the end it starts from the beginning";
}

// The 1024 samples fill two requests of 512 exactly. Neither falls short, so the end shows only
// when a third request gets no frames, and the main loop in between must not stop the clip.
TEST_F(AudioClipPlayback, EndingOnARequestBoundaryStopsOnTheNextRequest)
{
    auto clip = rampClip(1024);
    clip->setDelegate(delegate);
    clip->play();
    EXPECT_EQ(pull().suppliedFrames, 512u);
    EXPECT_EQ(pull().suppliedFrames, 512u);
    runMainLoop();
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(pull().suppliedFrames, 0u);
    runMainLoop();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(delegate->stops, 1);
}

TEST_F(AudioClipPlayback, StopKeepsThePlaceAndPlayResumesThere)
{
    auto clip = rampClip(2000);
    clip->setDelegate(delegate);
    clip->play();
    pull();
    clip->stop();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(suppliesNothing()) << "no render after stop";
    EXPECT_EQ(delegate->stops, 1);

    clip->play();
    // The stop came after 512 samples and the device reported nothing unheard, so the next sample
    // is 513.
    EXPECT_EQ(pull(8).channels[0], ramp(513, 8));
    clip->gotoBeginning();
    // Rewinding while the clip plays takes effect on the next request, with no stop in between.
    EXPECT_EQ(pull(2).channels[0], ramp(1, 2));
}

TEST_F(AudioClipPlayback, PlayAfterStopTakesBackWhatTheDeviceThrewAwayUnheard)
{
    // Of 1024 frames pulled the device says it holds `whilePlaying`; once stopped, that it threw `thrownAway` away.
    // A play before the stop has gone through can only go by the first figure.
    struct Case {
        uint64_t whilePlaying;
        uint64_t thrownAway;
        bool stopHasGoneThrough;
        // The value of the first sample after the second play, which is 1025 less the unheard
        // frames, and at least 1. With 300 and 100, a finished stop gives 1025 − 100 = 925 and a
        // pending one 1025 − 300 = 725. A figure of 5000 exceeds the 1024 frames pulled, so the
        // clip goes back to its beginning and no further.
        double resumesAt;
    };
    // clang-format off
    for (auto const& c : {Case {0,    0,    true,  1025},
                          Case {300,  100,  true,  925},
                          Case {300,  100,  false, 725},
                          Case {5000, 1024, true,  1},
                          Case {5000, 2000, false, 1}}) {
        // clang-format on
        output.setUnplayedFrameCounts(c.whilePlaying, c.thrownAway);
        // Holding the stop keeps the second figure from arriving before the next play, which then
        // has to use the first.
        if (!c.stopHasGoneThrough)
            output.holdStops();
        auto clip = rampClip(4000);
        clip->play();
        pull();
        pull();
        clip->stop();
        if (c.stopHasGoneThrough) {
            // Streams of earlier rounds have been stopped too, so waiting for as many closed as
            // were ever opened includes the one just stopped.
            ASSERT_TRUE(output.waitForClosedStreams(output.openedStreamCount()));
        }
        clip->play();
        EXPECT_EQ(pull(1).channels[0][0], c.resumesAt) << c.whilePlaying << " / " << c.thrownAway;
        // Both figures go back to zero before the last stop, and held stops are let go, so that
        // the next round starts with neither.
        output.setUnplayedFrameCounts(0, 0);
        clip->stop();
        output.releaseStops();
    }
}

TEST_F(AudioClipPlayback, RewindingForgetsWhatTheLastStopLeftUnheard)
{
    // With 300 of 512 frames unheard, a plain play would resume at sample 213; the rewind has to
    // discard that correction as well as the place.
    output.setUnplayedFrameCounts(300, 300);
    auto clip = rampClip(4000);
    clip->play();
    pull();
    clip->stop();
    clip->gotoBeginning();
    clip->play();
    EXPECT_EQ(pull(1).channels[0][0], 1.0);
}

TEST_F(AudioClipPlayback, StopAndPlayGoOnWhileTheDeviceDoesNotAnswer)
{
    output.holdStops();
    auto clip = rampClip(4000);
    clip->setDelegate(delegate);
    clip->play();
    pull();
    clip->stop();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(delegate->stops, 1);
    EXPECT_TRUE(suppliesNothing()) << "the stream being stopped renders silence";

    clip->play();
    // The first stream is still held in its stop, so two are open now and the pull has to reach
    // the new one.
    EXPECT_EQ(pull(2).channels[0], ramp(513, 2)) << "a new stream plays while the old one is being stopped";
    clip->stop();
    clip.reset();
    EXPECT_TRUE(suppliesNothing()) << "a clip that has gone is not rendered";

    output.releaseStops();
    // Each of the two plays opened a stream of its own, and both close although the clip is gone
    // by then.
    EXPECT_TRUE(output.waitForClosedStreams(2));
}

TEST_F(AudioClipPlayback, PlayWhilePlayingAndStopWhileStoppedDoNothing)
{
    auto clip = rampClip(2000);
    clip->setDelegate(delegate);
    // This clip has never played, so there is no stop to tell the delegate of.
    clip->stop();
    EXPECT_EQ(delegate->stops, 0);
    clip->play();
    pull();
    clip->play();
    EXPECT_EQ(output.openedStreamCount(), 1u);
    // Had the second play started over, this would read 1 and 2 instead of 513 and 514.
    EXPECT_EQ(pull(2).channels[0], ramp(513, 2));
}

TEST_F(AudioClipPlayback, StreamIsTwoChannelsOfDoublesAtTheClipsRate)
{
    auto clip = rampClip(10, 22050.0);
    clip->play();
    auto const format = output.lastFormat();
    EXPECT_EQ(format.sampleRate, 22050.0);
    EXPECT_EQ(format.channelsPerFrame, 2u);
    EXPECT_EQ(format.bitsPerChannel, 64u);
    // Channels are not interleaved, so a frame within one buffer is a single double of 8 bytes,
    // not 16 for the pair.
    EXPECT_EQ(format.bytesPerFrame, 8u);
    EXPECT_EQ(format.bytesPerPacket, 8u);
    EXPECT_EQ(format.framesPerPacket, 1u);
    EXPECT_EQ(format.formatID, platform::AudioStreamBasicDescription::linearPCMFormat);
    EXPECT_TRUE(format.formatFlags & platform::AudioStreamBasicDescription::isNonInterleavedFlag);
    EXPECT_TRUE(format.formatFlags & platform::AudioStreamBasicDescription::isFloatFlag);
    clip->stop();
}

TEST_F(AudioClipPlayback, ShortClipsEndOnTheirFirstRequest)
{
    // Both counts are below the 512 frames requested, so the first request already falls short and
    // marks the end. The empty clip has to go the same way, supplying no frames and still telling
    // its delegate.
    for (uint32_t count : {0u, 1u}) {
        auto clip = rampClip(count);
        clip->setDelegate(delegate);
        clip->play();
        auto const request = pull();
        EXPECT_EQ(request.suppliedFrames, count);
        EXPECT_EQ(request.channels[0][0], count == 0 ? 0.0 : 1.0);
        runMainLoop();
        EXPECT_FALSE(clip->isPlaying()) << count << " samples";
    }
    EXPECT_EQ(delegate->stops, 2);
}

TEST_F(AudioClipPlayback, CopySharesTheSamplesAndPlaysOnItsOwn)
{
    auto clip = rampClip(2000);
    clip->setDelegate(delegate);
    clip->play();
    pull();
    clip->stop();

    auto copy = clip->copy();
    // Compares the pointers, so it holds only if both clips use one vector and not merely equal
    // samples.
    EXPECT_EQ(copy->samples(), clip->samples());
    EXPECT_EQ(copy->samplingRate(), clip->samplingRate());
    EXPECT_FALSE(copy->isPlaying());
    copy->play();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(pull(2).channels[0], ramp(1, 2)) << "a copy starts at the beginning";
    copy->stop();
    EXPECT_EQ(delegate->stops, 1) << "a copy has no delegate";

    clip->play();
    // The original goes on from its own place; the copy's playing has not moved it.
    EXPECT_EQ(pull(2).channels[0], ramp(513, 2));
    clip->stop();
}

TEST_F(AudioClipPlayback, DelegateMayLetGoOfTheClipWhenTold)
{
    struct Owner final : BTAudioClipDelegate {
        std::shared_ptr<BTAudioClip> clip;
        // Drops the test's reference to the clip while the clip is still making this call, so the
        // clip must be able to finish the call without relying on its owner.
        void audioClipStopped() override { clip.reset(); }
    };
    auto owner = std::make_shared<Owner>();
    owner->clip = rampClip(10);
    owner->clip->setDelegate(owner);
    owner->clip->play();
    pull();
    runMainLoop();
    EXPECT_EQ(owner->clip, nullptr);
}

TEST_F(AudioClipPlayback, ClipLetGoWhilePlayingStopsItsOutput)
{
    auto clip = rampClip(2000);
    clip->play();
    pull();
    // No stop() comes first: letting go of the clip must itself end the rendering and close the
    // stream.
    clip.reset();
    EXPECT_TRUE(suppliesNothing()) << "a clip that has gone is not rendered";
    EXPECT_TRUE(output.waitForClosedStreams(1));
}

TEST(AudioClip, StoredFormIsTheSamplesInNativeByteOrder)
{
    auto const clip = rampClip(3, 8000.0);
    auto const bytes = clip->dataBytes();
    ASSERT_EQ(bytes.size(), 24u);
    auto const read = BTAudioClip::makeWithBytes(8000.0, bytes);
    // Compares the contents this time, since the clip read back has a vector of its own.
    EXPECT_EQ(*read->samples(), *clip->samples());

    // One byte less than 24 leaves 23: two whole samples of 8 bytes and 7 bytes that make no
    // third.
    std::vector<std::byte> partial(bytes.begin(), bytes.end() - 1);
    EXPECT_EQ(BTAudioClip::makeWithBytes(8000.0, partial)->sampleCount(), 2u) << "a partial sample is dropped";
    EXPECT_EQ(BTAudioClip::makeWithBytes(8000.0, {})->sampleCount(), 0u);
    EXPECT_EQ(BTAudioClip::samplingRateKey(), "samplingRate");
    EXPECT_EQ(BTAudioClip::dataKey(), "data");
}
