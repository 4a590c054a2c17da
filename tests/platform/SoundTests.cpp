/*
 * Checks loading sounds from resources and files, and playing them through a test output that
 * hands over frames only when a test pulls them. The file tests write small wave files to a
 * scratch path and load them back. The playback tests use ramps as samples, so each value tells
 * which frame was delivered. Reaching the end of a sound only queues its stop, which takes effect
 * when the main run loop runs, so the tests choose when that happens.
 */
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/audio/Sound.h"
#include "platform/audio/TestAudioOutput.h"
#include "platform/runloop/RunLoop.h"

using platform::Sound;

namespace {

// Counts up in steps of one: ramp(513, 188) holds 513 to 700. The values lie far outside -1 to 1,
// which works because the tests expect them back unscaled.
std::vector<double> ramp(double first, std::size_t count)
{
    std::vector<double> values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}

// A file in a folder of the test's own, gone with it.
class ScratchFile {
public:
    // The process id keeps test processes that run at the same time off each other's files.
    // Nothing is created until the first write, which the "missing" check relies on.
    explicit ScratchFile(std::string const& name)
        : _path(std::string(::testing::TempDir()) + "sound-" + std::to_string(::getpid()) + "-" + name)
    {
    }
    ~ScratchFile() { std::remove(_path.c_str()); }
    std::string const& path() const { return _path; }

    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a test loads it. Each write replaces the earlier content.
    void write(std::string const& bytes) const { std::ofstream(_path, std::ios::binary) << bytes; }

    // 16-bit PCM at 44100 Hz, frames of interleaved values in −32768 … 32767.
    void writeWave(uint16_t channels, std::vector<int16_t> const& values) const
    {
        // Lowest byte first, as the wave format wants: le(44100, 4) gives 44 AC 00 00 in
        // hexadecimal.
        auto le = [](uint32_t value, int bytes) {
            std::string out;
            for (int i = 0; i < bytes; ++i)
                out += char((value >> (8 * i)) & 0xFF);
            return out;
        };
        uint32_t dataSize = uint32_t(values.size() * 2);
        std::string data;
        for (int16_t v : values)
            data += le(uint16_t(v), 2);
        // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8
        // for the data header make 36, plus the data. Four values give 8 data bytes and a size of
        // 44.
        write("RIFF" + le(36 + dataSize, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(channels, 2) + le(44100, 4)
            + le(44100 * 2 * channels, 4) + le(2 * channels, 2) + le(16, 2) + "data" + le(dataSize, 4) + data);
    }

private:
    std::string _path;
};

class SoundPlayback : public testing::Test {
protected:
    // Runs what is already queued on the shared main loop, so that it does not arrive in the
    // middle of this test.
    void SetUp() override { platform::RunLoop::main().runOnce(); }

    platform::TestAudioOutput::Request pull(uint32_t frames)
    {
        // A fatal assertion cannot be used in a function that returns a value, so a missing
        // request is reported here and an empty one returned.
        auto request = output.pull(frames);
        EXPECT_TRUE(request) << "nothing is playing";
        return request ? *request : platform::TestAudioOutput::Request {};
    }
    // The count must not exceed the number of samples; nothing checks it.
    static std::vector<double> head(std::vector<double> const& samples, std::size_t count)
    {
        return {samples.begin(), samples.begin() + std::ptrdiff_t(count)};
    }

    platform::TestAudioOutput output;
};

} // namespace

TEST(Sound, TheTrashResourceIsAShortMonoSound)
{
    auto sound = Sound::soundNamed("trash");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sampleRate(), 44100.0);
    EXPECT_EQ(sound->channelCount(), 1u);
    EXPECT_GT(sound->frameCount(), 4410u) << "longer than a tenth of a second";
    EXPECT_LT(sound->frameCount(), 44100u) << "shorter than a second";
    auto const& samples = sound->samples();
    // Guards against a resource that loads but is silent.
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](double s) { return std::abs(s) > 0.1; }));
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](double s) { return std::abs(s) <= 1; }));
}

TEST(Sound, FilesThatAreNoSoundOfOneOrTwoChannelsAreRefused)
{
    EXPECT_FALSE(Sound::soundNamed("no such sound"));
    EXPECT_FALSE(Sound::soundNamed("../images/block")) << "a name reaches no other folder";

    ScratchFile file("refused.wav");
    EXPECT_FALSE(Sound::soundWithContentsOfFile(file.path())) << "missing";
    file.write("RIFF and then nothing an audio file would hold");
    EXPECT_FALSE(Sound::soundWithContentsOfFile(file.path())) << "not audio";
    // Six values make two whole frames of three channels, so the channel count is the only thing
    // wrong.
    file.writeWave(3, {1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(Sound::soundWithContentsOfFile(file.path())) << "three channels";

    file.writeWave(2, {16384, -16384, 8192, -8192});
    auto stereo = Sound::soundWithContentsOfFile(file.path());
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channelCount(), 2u);
    // Values are divided by 32768: 16384 becomes 0.5 and -8192 becomes -0.25.
    EXPECT_EQ(stereo->samples(), (std::vector<double> {0.5, -0.5, 0.25, -0.25}));
}

TEST_F(SoundPlayback, OneChannelPlaysOnBothSidesAndTheSoundStopsAtItsEnd)
{
    auto sound = Sound::make(44100, 1, ramp(1, 700));
    sound->play();
    EXPECT_TRUE(sound->isPlaying());
    auto first = pull(512);
    EXPECT_EQ(first.suppliedFrames, 512u);
    EXPECT_EQ(first.channels.at(0), ramp(1, 512));
    EXPECT_EQ(first.channels.at(1), first.channels.at(0));
    auto last = pull(512);
    // The first pull took 512 of the 700 frames, which leaves 188. The buffer is longer than that,
    // and zeros follow the last sample.
    EXPECT_EQ(last.suppliedFrames, 188u);
    EXPECT_EQ(head(last.channels.at(1), 188), ramp(513, 188));
    EXPECT_EQ(last.channels.at(1).at(188), 0.0) << "silence after the end";
    EXPECT_TRUE(sound->isPlaying()) << "the stop waits for the main loop";
    platform::RunLoop::main().runOnce();
    EXPECT_FALSE(sound->isPlaying());
    // The device's stream is closed on the output unit's own thread.
    EXPECT_TRUE(output.waitForClosedStreams(1));
    EXPECT_FALSE(output.isPlaying());
}

TEST_F(SoundPlayback, TwoChannelsKeepTheirSides)
{
    auto sound = Sound::make(22050, 2, {0.1, -0.1, 0.2, -0.2, 0.3, -0.3, 0.4});
    // Seven values make three pairs; the 0.4 has no right-hand partner.
    EXPECT_EQ(sound->frameCount(), 3u) << "the partial frame is dropped";
    sound->play();
    EXPECT_EQ(output.lastFormat().sampleRate, 22050.0);
    auto request = pull(3);
    EXPECT_EQ(request.channels.at(0), (std::vector<double> {0.1, 0.2, 0.3}));
    EXPECT_EQ(request.channels.at(1), (std::vector<double> {-0.1, -0.2, -0.3}));
}

TEST_F(SoundPlayback, PlayingAgainStartsFromTheBeginningEvenAfterTheEndWasSignalled)
{
    auto sound = Sound::make(44100, 1, ramp(1, 300));
    sound->play();
    pull(200);
    sound->play();
    EXPECT_EQ(pull(100).channels.at(0), ramp(1, 100)) << "a sound that plays starts again";

    // 200 of the 300 frames are left, so asking for 400 runs past the end. Playing again before
    // the loop runs leaves an outdated stop in the queue, which must not end the new playing.
    pull(400); // to the end: the stop is on its way to the main loop
    sound->play();
    platform::RunLoop::main().runOnce();
    EXPECT_TRUE(sound->isPlaying()) << "the end of the earlier playing stops nothing";
    EXPECT_EQ(pull(10).channels.at(0), ramp(1, 10));
}
