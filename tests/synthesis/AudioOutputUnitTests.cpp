/*
 * Drives an output unit with a renderer that supplies a fixed number of frames and checks what
 * reaches the device. A unit is initialized, given its renderer and started, in that order; the
 * test then pulls buffers as the device would. Stopping ends the rendering at once, but the stream
 * closes later, and the tests hold that moment back to look at the time in between. The last test
 * needs no device: it keeps the render function itself and calls it after the stop.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioOutputUnit.h"
#include "platform/audio/TestAudioOutput.h"

namespace {

// Writes `supplied` samples of 0.5 into each buffer it is given.
class PartialRenderer final : public platform::AudioInputRenderer {
public:
    explicit PartialRenderer(uint32_t supplied)
        : _supplied(supplied)
    {
    }
    // Notes the time once per call and the size once per buffer, before it overwrites that size
    // with the bytes written. The supplied count must fit the buffer, as nothing limits it here.
    int32_t renderOnInputBus(uint32_t, platform::AudioTimeStamp const& timeStamp, uint32_t,
        std::span<platform::AudioBuffer> output, uint32_t&, void*) noexcept override
    {
        sampleTimes.push_back(timeStamp.sampleTime);
        for (auto& buffer : output) {
            capacities.push_back(buffer.dataByteSize);
            std::fill_n(static_cast<double*>(buffer.data), _supplied, 0.5);
            buffer.dataByteSize = _supplied * sizeof(double);
        }
        return 0;
    }
    std::vector<uint32_t> capacities;
    std::vector<double> sampleTimes;

private:
    uint32_t _supplied;
};

} // namespace

TEST(AudioOutputUnit, SilencesWhatTheRendererDidNotWrite)
{
    platform::TestAudioOutput output;
    // Declared before the unit, which gets only its address, so that it is destroyed after the
    // unit.
    PartialRenderer renderer(3);
    auto unit = platform::AudioOutputUnit::systemOutputUnit();
    unit->initialize();
    unit->setInputRenderer(&renderer, nullptr);
    unit->start();
    output.pull(8);
    auto const request = output.pull(8);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->suppliedFrames, 3u);
    for (auto const& channel : request->channels)
        EXPECT_EQ(channel, (std::vector<double> {0.5, 0.5, 0.5, 0, 0, 0, 0, 0}));
    // Two requests of two buffers, each with room for 8 doubles of 8 bytes. The second request
    // offers 64 again, although the renderer had cut the size to 24 in the first.
    EXPECT_EQ(renderer.capacities, (std::vector<uint32_t> {64, 64, 64, 64}));
    // Time moves on by the 8 frames requested, not by the 3 supplied.
    EXPECT_EQ(renderer.sampleTimes, (std::vector<double> {0, 8}));
    unit->stop();
    output.pull(8);
    EXPECT_EQ(renderer.sampleTimes.size(), 2u) << "no render after stop";
}

TEST(AudioOutputUnit, StopTellsWhatTheDeviceThrewAwayUnheard)
{
    // When the source has ended what the device holds plays out; otherwise the stop throws it away. The count is
    // the device's judgement at first, and its measure once the stop has gone through.
    struct Case {
        char const* name;
        // Out of 8 frames requested: 8 fills the request and the source goes on, 5 falls short and
        // tells the unit that the source has ended.
        uint32_t supplied;
        uint64_t judged;
        uint64_t measured;
    };
    for (auto const& c : {Case {"source going on", 8, 300, 250}, Case {"source ended", 5, 0, 0}}) {
        platform::TestAudioOutput output;
        output.setUnplayedFrameCounts(300, 250);
        // Without this the stop could finish before the first count is read, and the judged figure
        // would be missed.
        output.holdStops();
        PartialRenderer renderer(c.supplied);
        auto unit = platform::AudioOutputUnit::systemOutputUnit();
        unit->initialize();
        unit->setInputRenderer(&renderer, nullptr);
        unit->start();
        output.pull(8);
        // The result is kept because its count changes later: 300 while the stop is held, 250 once
        // it has gone through.
        auto const unheard = unit->stop();
        EXPECT_EQ(unheard->count(), c.judged) << c.name;
        output.releaseStops();
        ASSERT_TRUE(output.waitForClosedStreams(1));
        EXPECT_EQ(unheard->count(), c.measured) << c.name;
        EXPECT_EQ(unit->stop()->count(), 0u) << c.name << ": a stopped unit has nothing more";
    }
}

TEST(AudioOutputUnit, NeverWaitsForADeviceThatDoesNotAnswer)
{
    platform::TestAudioOutput output;
    output.holdStops();
    PartialRenderer renderer(8);
    auto unit = platform::AudioOutputUnit::systemOutputUnit();
    unit->initialize();
    unit->setInputRenderer(&renderer, nullptr);
    unit->start();
    output.pull(8);
    unit->stop();
    auto const whileStopping = output.pull(8);
    ASSERT_TRUE(whileStopping) << "the first stream is still being stopped";
    EXPECT_EQ(whileStopping->suppliedFrames, 0u);
    EXPECT_EQ(renderer.sampleTimes.size(), 1u) << "no render after stop";

    unit->start();
    EXPECT_EQ(output.pull(8)->suppliedFrames, 8u) << "a unit starts again while its last stream is being stopped";
    // The unit goes while it is playing, with no stop() first, and its second stream is still
    // there to be pulled.
    unit.reset();
    EXPECT_EQ(output.pull(8)->suppliedFrames, 0u) << "a unit that has gone renders nothing";
    // One render before the stop and one after the restart; the two silent pulls never reached the
    // renderer.
    EXPECT_EQ(renderer.sampleTimes.size(), 2u);

    output.releaseStops();
    EXPECT_TRUE(output.waitForClosedStreams(2));
    EXPECT_FALSE(output.isPlaying());
    // Both streams have closed by now, and neither was stopped on the thread that called the unit.
    EXPECT_EQ(output.stopsOnTestThread(), 0u);
}

TEST(AudioOutputUnit, PlaysOnlyTheFormatItCanDeliver)
{
    auto unit = platform::AudioOutputUnit::nullOutputUnit();
    auto format = unit->streamFormat();
    EXPECT_EQ(format.channelsPerFrame, 2u);
    EXPECT_EQ(format.bitsPerChannel, 64u);
    unit->setSamplingRate(22050.0);
    EXPECT_EQ(unit->streamFormat().sampleRate, 22050.0);

    auto interleaved = format;
    interleaved.formatFlags &= ~platform::AudioStreamBasicDescription::isNonInterleavedFlag;
    auto integer = format;
    integer.formatFlags &= ~platform::AudioStreamBasicDescription::isFloatFlag;
    auto eightChannels = format;
    eightChannels.channelsPerFrame = 8;
    // Each of these differs from the accepted format in one property, so each refusal has a single
    // cause; one channel instead of two is then accepted.
    for (auto const& refused : {interleaved, integer, eightChannels})
        EXPECT_THROW(unit->setStreamFormat(refused), std::invalid_argument);
    format.channelsPerFrame = 1;
    unit->setStreamFormat(format);
    EXPECT_EQ(unit->streamFormat().channelsPerFrame, 1u);
}

namespace {

// A backend that keeps the unit's render function, so that a test can call it as a device would, at any moment.
class CapturingStream final : public platform::AudioStream {
public:
    void start() override { }
    void stop(StopMode) override { }
    uint64_t unplayedFrameCount() const override { return 0; }
};

} // namespace

TEST(AudioOutputUnit, ARenderAfterStopGivesTheDeviceSilence)
{
    // A device may still ask for a buffer while the unit stops, or after the unit has gone; it must not play what
    // its buffer held before.
    platform::AudioStream::Render render;
    auto unit = std::make_unique<platform::AudioOutputUnit>(
        [&](platform::AudioStreamBasicDescription const&, platform::AudioStream::Render r) {
            // The test's copy of the function outlives the unit, which is what makes the call
            // after reset() possible.
            render = r;
            return std::make_unique<CapturingStream>();
        });
    PartialRenderer renderer(4);
    unit->initialize();
    unit->setInputRenderer(&renderer, nullptr);
    unit->start();
    unit->stop();

    // The stopped unit has to come first, since the second round destroys it for good.
    for (bool const unitGone : {false, true}) {
        if (unitGone)
            unit.reset();
        // The 7.0 stands for old contents of the buffer: returning 0 frames is not enough, the
        // zeros must be written too.
        std::vector<double> left(4, 7.0), right(4, 7.0);
        std::vector<double*> const channels {left.data(), right.data()};
        EXPECT_EQ(render(4, channels), 0u);
        EXPECT_EQ(left, std::vector<double>(4, 0.0));
        EXPECT_EQ(right, std::vector<double>(4, 0.0));
    }
    EXPECT_TRUE(renderer.sampleTimes.empty()) << "the renderer is not called after stop";
}
