#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <numeric>
#include <thread>

#include "platform/audio/AudioOutputUnit.h"
#include "platform/audio/TestAudioOutput.h"
#include "platform/runloop/RunLoop.h"
#include "synthesis/BTAudioClip.h"

// Playback with a real second thread: the clip's position is shared with it, the end comes back through the main
// loop, and stop() must leave no render running. These are the tests that ThreadSanitizer watches.

namespace {

using namespace std::chrono_literals;

std::shared_ptr<BTAudioClip> rampClip(uint32_t count)
{
    std::vector<double> samples(count);
    std::iota(samples.begin(), samples.end(), 1.0);
    return BTAudioClip::make(44100.0, std::make_shared<std::vector<double> const>(std::move(samples)));
}

// Runs the main loop until the clip has stopped, for at most ten seconds.
bool runUntilStopped(BTAudioClip const& clip)
{
    auto const deadline = std::chrono::steady_clock::now() + 10s;
    while (clip.isPlaying() && std::chrono::steady_clock::now() < deadline) {
        platform::RunLoop::main().runOnce();
        std::this_thread::sleep_for(1ms);
    }
    return !clip.isPlaying();
}

// An audio thread of the test device: pulls requests of 512 frames and keeps what the clip supplied.
class Puller {
public:
    explicit Puller(platform::TestAudioOutput& output)
        : _thread([this, &output] {
            while (!_quit) {
                if (auto request = output.pull(512)) {
                    ++requests;
                    auto const& left = request->channels[0];
                    received.insert(received.end(), left.begin(), left.begin() + request->suppliedFrames);
                    identicalChannels = identicalChannels && request->channels[0] == request->channels[1];
                } else {
                    std::this_thread::yield();
                }
            }
        })
    {
    }
    ~Puller() { join(); }
    void join()
    {
        _quit = true;
        if (_thread.joinable())
            _thread.join();
    }

    // Waits until the device has asked for more.
    void waitForNextRequest() const
    {
        for (auto const seen = requests.load(); requests.load() == seen;)
            std::this_thread::yield();
    }

    std::vector<double> received; // read after join()
    bool identicalChannels = true;
    std::atomic<int> requests = 0;

private:
    std::atomic<bool> _quit = false;
    std::thread _thread;
};

} // namespace

TEST(ThreadedPlayback, AudioThreadPlaysTheWholeClipInOrder)
{
    platform::TestAudioOutput output;
    auto clip = rampClip(50000);
    Puller puller(output);
    clip->play();
    ASSERT_TRUE(runUntilStopped(*clip));
    puller.join();
    EXPECT_EQ(puller.received, *clip->samples());
    EXPECT_TRUE(puller.identicalChannels);
}

TEST(ThreadedPlayback, StopAndResumeLoseAndRepeatNothing)
{
    platform::TestAudioOutput output;
    auto clip = rampClip(200000);
    Puller puller(output);
    clip->play();
    for (int i = 0; i < 20 && clip->isPlaying(); ++i) {
        puller.waitForNextRequest();
        clip->stop();
        auto const late = output.pull(512);
        EXPECT_TRUE(!late || late->suppliedFrames == 0) << "no render after stop";
        clip->play();
    }
    ASSERT_TRUE(runUntilStopped(*clip));
    puller.join();
    EXPECT_EQ(puller.received, *clip->samples());
}

TEST(ThreadedPlayback, SilentOutputRunsTheClipsLengthAndEnds)
{
    platform::AudioOutputUnit::setSystemOutputUnitFactory([] { return platform::AudioOutputUnit::nullOutputUnit(); });
    auto clip = rampClip(2205);
    clip->play();
    EXPECT_TRUE(runUntilStopped(*clip));
    platform::AudioOutputUnit::setSystemOutputUnitFactory(nullptr);
}

TEST(ThreadedPlayback, UnitCallsNoRendererAfterStop)
{
    struct Renderer final : platform::AudioInputRenderer {
        std::atomic<bool> stopped = false;
        std::atomic<int> calls = 0;
        std::atomic<int> lateCalls = 0;
        int32_t renderOnInputBus(uint32_t, platform::AudioTimeStamp const&, uint32_t frames,
            std::span<platform::AudioBuffer> output, uint32_t&, void*) noexcept override
        {
            ++calls;
            if (stopped)
                ++lateCalls;
            for (auto& buffer : output) {
                std::fill_n(static_cast<double*>(buffer.data), frames, 0.25);
                buffer.dataByteSize = frames * sizeof(double);
            }
            return 0;
        }
    } renderer;
    for (int run = 0; run < 20; ++run) {
        auto unit = platform::AudioOutputUnit::nullOutputUnit();
        unit->initialize();
        unit->setInputRenderer(&renderer, nullptr);
        renderer.stopped = false;
        renderer.calls = 0;
        unit->start();
        // Stop at once, or once one or two renders have run.
        while (renderer.calls < run % 3)
            std::this_thread::yield();
        unit->stop();
        renderer.stopped = true;
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(renderer.lateCalls, 0);
}
