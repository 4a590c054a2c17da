// Renders a 60-second sound through the generator tree and through a hand-written loop that computes the same
// samples, and reports the time and the peak heap per sample of each and the ratio of the two.

#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <malloc.h>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "synthesis/BTAudioClip.h"
#include "synthesis/BTLineSynthesizer.h"
#include "synthesis/BTOscillator.h"
#include "synthesis/BTRenderPool.h"
#include "synthesis/BTRow.h"
#include "synthesis/BTSineSynthesizer.h"

// Heap accounting: every allocation of the program passes through here.
namespace {
// Both count the usable size of a block, which can exceed the size asked for.
std::atomic<int64_t> heapInUse = 0;
std::atomic<int64_t> heapPeak = 0;

void* allocate(size_t size)
{
    // malloc(0) may return null, so one byte is requested instead and null means failure alone.
    void* memory = std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    int64_t const inUse = heapInUse += static_cast<int64_t>(malloc_usable_size(memory));
    int64_t peak = heapPeak.load();
    // A failed exchange loads the current peak into the local copy, so the loop ends once this
    // total is stored or another thread has recorded one at least as high.
    while (inUse > peak && !heapPeak.compare_exchange_weak(peak, inUse)) { }
    return memory;
}

void release(void* memory)
{
    if (!memory)
        return;
    // The size has to be read before free(), and in the same measure that allocate() added, or the
    // total would drift.
    heapInUse -= static_cast<int64_t>(malloc_usable_size(memory));
    std::free(memory);
}
} // namespace

void* operator new(size_t size)
{
    return allocate(size);
}
void* operator new[](size_t size)
{
    return allocate(size);
}
void operator delete(void* memory) noexcept
{
    release(memory);
}
void operator delete[](void* memory) noexcept
{
    release(memory);
}
void operator delete(void* memory, size_t) noexcept
{
    release(memory);
}
void operator delete[](void* memory, size_t) noexcept
{
    release(memory);
}

namespace {

constexpr double samplingRate = 44100.0;
double const middleFrequency = 80.0 * std::pow(2.0, 2.5);
constexpr double halfPi = 1.5707963267948966;

// A block as the canvases hold it: a width and a curve.
class Piece final : public BTRowPiece {
public:
    enum class Curve { Line, Sine };
    // Position 3 negates the curve; whistle() passes 2 and 3 for its positive and negative halves.
    Piece(Curve curve, double left, double right, int position)
        : _curve(curve)
        , _left(left)
        , _right(right)
        , _negative(position == 3)
    {
    }
    float width() const override { return 50.0f; }
    std::unique_ptr<BTSynthesizer> synthesizerWithSampleCount(uint32_t n) const override
    {
        if (_curve == Curve::Line)
            return std::make_unique<BTLineSynthesizer>(_left, _right, _negative, n);
        return std::make_unique<BTSineSynthesizer>(_left, _right, _negative, n);
    }

private:
    Curve _curve;
    double _left, _right;
    bool _negative;
};

using Row = std::vector<std::shared_ptr<Piece>>;

// The whistle: one sine period out of four quarter sines.
Row whistle()
{
    return {std::make_shared<Piece>(Piece::Curve::Sine, 0.0, 1.0, 2),
        std::make_shared<Piece>(Piece::Curve::Sine, 1.0, 0.0, 2),
        std::make_shared<Piece>(Piece::Curve::Sine, 0.0, 1.0, 3),
        std::make_shared<Piece>(Piece::Curve::Sine, 1.0, 0.0, 3)};
}

Row fallingLine()
{
    return {std::make_shared<Piece>(Piece::Curve::Line, 1.0, 0.0, 2)};
}

// A rise of one octave over the sound.
Row risingPitch()
{
    return {std::make_shared<Piece>(Piece::Curve::Line, 0.0, 1.0, 2)};
}

// The sound's three rows, as the oscillator of a sound block gets them.
struct Sound {
    Row waveForm = whistle();
    Row amplitude = fallingLine();
    // Empty for a constant middleFrequency; otherwise its curve counts in octaves, so 1.0 doubles
    // the frequency.
    Row pitch;
    uint32_t sampleCount;

    Sound(bool withPitch, uint32_t n)
        : pitch(withPitch ? risingPitch() : Row {})
        , sampleCount(n)
    {
    }
    BTOscillator oscillator() const
    {
        return BTOscillator(
            BTRow(waveForm), BTRow(amplitude), BTRow(pitch), middleFrequency, samplingRate, sampleCount);
    }
};

// One call per sample through the generator tree, as sounds were rendered before chunks.
std::vector<double> renderPerSample(Sound const& sound)
{
    auto oscillator = sound.oscillator();
    std::vector<double> samples;
    samples.reserve(sound.sampleCount);
    for (uint32_t i = 0; i < sound.sampleCount; ++i)
        samples.push_back(oscillator.nextSample());
    return samples;
}

std::vector<double> renderInChunks(Sound const& sound, BTRenderPool& pool)
{
    return *sound.oscillator().render(pool);
}

// Built on the first call and kept, so setting up the pool falls into renderSound()'s comparison
// and not into the timed loop.
BTRenderPool& oneThread()
{
    static BTRenderPool pool(1);
    return pool;
}

// The same sound written out by hand for exactly these rows.
std::vector<double> renderByHand(Sound const& sound)
{
    bool const withPitch = !sound.pitch.empty();
    uint32_t const n = sound.sampleCount;
    // The entries start out unset, so the shares below must add up to n. This table and the output
    // take 8 bytes per sample each, which puts the path's peak near 16.
    std::unique_ptr<double[]> table(new double[n]);
    // Four equal widths: the single-precision shares.
    uint32_t used = 0;
    uint32_t index = 0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Each share is the cumulative width less what is used, and the last takes the rest, so
        // rounding leaves no gap at the end. For n = 2,646,000 the second is 1,323,000 - 661,500 =
        // 661,500.
        uint32_t const share
            = quarter == 3 ? n - used : uint32_t(float(n) * (float(50 * (quarter + 1)) / 200.0f) - float(used));
        bool const rising = quarter % 2 == 0;
        bool const negative = quarter >= 2;
        double const count = share;
        for (uint32_t t = 0; t < share; ++t) {
            // renderSound() compares samples with exact equality, so even a reordered operation
            // that changes the last bit shows up as a difference. The falling quarter is the same
            // sine started at halfPi, where it is 1.
            double const v = rising ? 0.0 + (1.0 - 0.0) * std::sin((halfPi * t) / count)
                                    : 0.0 + (1.0 - 0.0) * std::sin((halfPi * t) / count + halfPi);
            table[index++] = negative ? -v : v;
        }
        used += share;
    }

    std::vector<double> out;
    out.reserve(n);
    double const count = n;
    // The table is one period of n entries, so a frequency advances by frequency * n /
    // samplingRate entries per sample, with the fraction dropped. For the 60-second sound at f = 0
    // that is about 452.548 * 60 = 27,152.9, hence 27,152; at f = 1 it is 54,305.
    auto stepFor = [&](double f) {
        double const step = ((middleFrequency * std::pow(2.0, f)) * n) / samplingRate;
        return uint32_t(int32_t(step));
    };
    uint32_t const constantStep = stepFor(0.0);
    uint32_t phase = 0;
    for (uint32_t t = 0; t < n; ++t) {
        double const a = (0.0 - 1.0) * (t / count) + 1.0;
        out.push_back(a * table[phase]);
        // The phase moves after the sample is taken, so the first sample reads entry 0, and the
        // pitch at t decides where sample t + 1 is read.
        phase += withPitch ? stepFor((1.0 - 0.0) * (t / count) + 0.0) : constantStep;
        if (phase >= n)
            phase %= n;
        // A step of 27,152 entries is about 217 kB, so successive reads do not share a cache line;
        // the next one is requested as soon as its index is known.
        __builtin_prefetch(&table[phase]);
    }
    return out;
}

using Render = std::vector<double> (*)(Sound const&);

// clang-format off
struct Path {
    // Forms the benchmark's name together with a slash and the sound's name; Finalize() looks the
    // figures up under the same text.
    char const* name;
    Render render;
};
Path const paths[] = {
    {"per_sample_tree", renderPerSample},
    {"chunks_one_thread", [](Sound const& sound) { return renderInChunks(sound, oneThread()); }},
    {"chunks_all_cores", [](Sound const& sound) { return renderInChunks(sound, BTRenderPool::shared()); }},
    {"hand_written_loop", renderByHand},
};
// clang-format on

struct Case {
    std::string name;
    bool withPitch;
    uint32_t sampleCount;
};

void renderSound(benchmark::State& state, Path const& path, Case const& c)
{
    Sound const sound(c.withPitch, c.sampleCount);
    // Done before the timing, so a path that gives other samples is reported as an error and not
    // timed.
    if (path.render(sound) != renderByHand(sound))
        state.SkipWithError("the samples differ from the hand-written loop's");
    int64_t const heapBefore = heapInUse;
    // Drops the peak left by the comparison above, so that only the timed renders count.
    heapPeak = heapBefore;
    for (auto _ : state)
        benchmark::DoNotOptimize(path.render(sound));
    // Samples times iterations over elapsed time, inverted, gives seconds per sample: 2,646,000
    // samples in 26.46 ms are 10 ns.
    state.counters["time_per_sample"] = benchmark::Counter(
        c.sampleCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_heap_bytes_per_sample"] = double(heapPeak - heapBefore) / c.sampleCount;
}

// Prints the usual table, then per sound the time per sample and peak heap per sample of every path side by side,
// each with its ratio to the hand-written loop (medians when repeated).
class SideBySideReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (auto const& run : runs) {
            // With repetitions the median arrives after the single runs and overwrites their
            // figures.
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && run.aggregate_name != "median"))
                continue;
            // The key is the name as registered, without suffixes such as the iteration count, so
            // Finalize() can rebuild it.
            auto& figures = _figures[run.run_name.function_name];
            figures.nanoseconds = run.counters.at("time_per_sample") * 1e9;
            figures.bytes = run.counters.at("peak_heap_bytes_per_sample");
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // These names must match the cases in main(). A sound whose hand-written run was filtered
        // out or failed is skipped, as there is nothing to divide by.
        for (char const* sound : {"60s_empty_pitch", "60s_rising_pitch", "10min_rising_pitch"}) {
            auto const hand = _figures.find(std::string("hand_written_loop/") + sound);
            if (hand == _figures.end())
                continue;
            std::printf("\n%s: ns/sample, peak heap bytes/sample, time / hand-written loop\n", sound);
            for (auto const& path : paths) {
                auto const found = _figures.find(std::string(path.name) + "/" + sound);
                if (found != _figures.end())
                    std::printf("  %-18s %7.2f ns %8.4f B  %5.2f\n", path.name, found->second.nanoseconds,
                        found->second.bytes, found->second.nanoseconds / hand->second.nanoseconds);
            }
        }
        std::printf("\nall cores: %u threads\n", BTRenderPool::shared().threadCount());
    }

private:
    struct Figures {
        double nanoseconds = 0;
        double bytes = 0;
    };
    std::map<std::string, Figures> _figures;
};

} // namespace

int main(int argc, char** argv)
{
    static Case const cases[] = {
        {"60s_empty_pitch", false, 60 * 44100},
        {"60s_rising_pitch", true, 60 * 44100},
        {"10min_rising_pitch", true, 600 * 44100},
    };
    for (auto const& c : cases) {
        for (auto const& path : paths) {
            auto* benchmark
                = benchmark::RegisterBenchmark((std::string(path.name) + "/" + c.name).c_str(), renderSound, path, c);
            benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
            // One render here covers 26,460,000 samples, ten times the other cases, so the number
            // of iterations is fixed at two.
            if (c.sampleCount > 60 * 44100)
                benchmark->Iterations(2);
        }
    }
    benchmark::Initialize(&argc, argv);
    SideBySideReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
