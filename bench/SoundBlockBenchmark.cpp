// What a user waits for when a sound is created: the time from creating the default sound (the whistle over a
// falling loudness, four seconds at 2.5 octaves) to its first samples reaching the output unit, and how long the
// main thread goes without handling an event while a ten-minute sound renders, in the background and, for
// comparison, at once on the main thread.

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <thread>

#include "blocks/BTLineBlock.h"
#include "blocks/BTSineBlock.h"
#include "blocks/BTSoundBlock.h"
#include "platform/audio/TestAudioOutput.h"
#include "platform/host/offscreen/OffscreenApplication.h"
#include "platform/runloop/MainThreadSignal.h"
#include "platform/runloop/RunLoop.h"
#include "synthesis/BTAudioClip.h"
#include "synthesis/BTOscillator.h"
#include "synthesis/BTRenderPool.h"
#include "synthesis/BTRow.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr double samplingRate = 44100.0;
double const middleFrequency = 80.0 * std::pow(2.0, 2.5);

std::shared_ptr<BTSineBlock> sine(double left, double right, int32_t position)
{
    auto block = BTSineBlock::make(left, right);
    block->setPosition(position);
    return block;
}

// The recipe of a new project once a falling line is on the loudness canvas, created as Create does.
struct DefaultRecipe {
    BlockList waveForm {sine(0.0, 1.0, BTBlock::plusHalf), sine(1.0, 0.0, BTBlock::plusHalf),
        sine(0.0, 1.0, BTBlock::minusHalf), sine(1.0, 0.0, BTBlock::minusHalf)};
    BlockList amplitude {BTLineBlock::make(1.0, 0.0)};
    BlockList frequency;

    std::shared_ptr<BTSoundBlock> create(double seconds) const
    {
        return BTSoundBlock::make(waveForm, amplitude, frequency, middleFrequency, samplingRate,
            static_cast<uint32_t>(seconds * samplingRate), BTSoundBlock::Rendering::InTheBackgroundWhenLong);
    }
};

// Create, play, and the output unit's first request: the time until samples reach the output.
void createToFirstSample(benchmark::State& state)
{
    DefaultRecipe const recipe;
    platform::TestAudioOutput output;
    for (auto _ : state) {
        auto const start = Clock::now();
        auto block = recipe.create(4.0);
        block->play();
        auto request = output.pull(512);
        state.SetIterationTime(secondsSince(start));
        if (!request || request->suppliedFrames == 0)
            state.SkipWithError("the default sound did not play at once");
        block->stop();
        platform::RunLoop::main().runOnce();
    }
}

// Another thread posts an event every five milliseconds, as a windowing system would; the main thread runs its
// loop and notes how late each event is handled, until the ten-minute sound is there.
class EventTiming {
public:
    EventTiming()
        : _handled([this] { handle(); })
    {
        _poster = std::thread([this] {
            while (!_stopping) {
                _posted = Clock::now().time_since_epoch().count();
                _handled.raise();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~EventTiming()
    {
        _stopping = true;
        _poster.join();
    }
    // Runs the main loop until the block has its sound; returns the longest wait of an event, in seconds.
    double runUntilRendered(BTSoundBlock const& block)
    {
        while (block.isRendering()) {
            platform::RunLoop::main().runOnce();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return _longestWait;
    }
    // The main thread was busy for this long: the event posted first waited for all of it.
    void noteBusyFor(double seconds) { _longestWait = std::max(_longestWait, seconds); }

private:
    void handle()
    {
        auto const posted = Clock::time_point(Clock::duration(_posted.load()));
        _longestWait = std::max(_longestWait, std::chrono::duration<double>(Clock::now() - posted).count());
    }

    platform::MainThreadSignal _handled;
    std::atomic<Clock::rep> _posted = 0;
    std::atomic<bool> _stopping = false;
    double _longestWait = 0;
    std::thread _poster;
};

void tenMinutesInTheBackground(benchmark::State& state)
{
    DefaultRecipe const recipe;
    for (auto _ : state) {
        EventTiming timing;
        auto const start = Clock::now();
        auto block = recipe.create(600.0);
        timing.noteBusyFor(secondsSince(start));
        double const longestWait = timing.runUntilRendered(*block);
        state.SetIterationTime(secondsSince(start));
        state.counters["longest_event_wait_ms"] = longestWait * 1e3;
        if (!block->audioClip())
            state.SkipWithError("no sound");
    }
}

// The same sound rendered the old way on the main thread: every event waits for the whole render.
void tenMinutesAtOnceOnTheMainThread(benchmark::State& state)
{
    DefaultRecipe const recipe;
    for (auto _ : state) {
        auto const start = Clock::now();
        BTOscillator oscillator(BTRow(recipe.waveForm), BTRow(recipe.amplitude), BTRow(recipe.frequency),
            middleFrequency, samplingRate, static_cast<uint32_t>(600 * samplingRate));
        std::vector<double> samples;
        samples.reserve(oscillator.sampleCount());
        for (uint32_t i = 0; i < oscillator.sampleCount(); ++i)
            samples.push_back(oscillator.nextSample());
        double const busy = secondsSince(start);
        state.SetIterationTime(busy);
        state.counters["longest_event_wait_ms"] = busy * 1e3;
    }
}

} // namespace

int main(int argc, char** argv)
{
    platform::OffscreenApplication application(argc, argv);
    benchmark::RegisterBenchmark("create_to_first_sample/default_4s", createToFirstSample)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(20);
    benchmark::RegisterBenchmark("ten_minute_sound/in_the_background", tenMinutesInTheBackground)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("ten_minute_sound/per_sample_on_the_main_thread", tenMinutesAtOnceOnTheMainThread)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("all cores: %u threads\n", BTRenderPool::shared().threadCount());
    benchmark::Shutdown();
}
