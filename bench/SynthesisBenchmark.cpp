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
#include "synthesis/BTRow.h"
#include "synthesis/BTSineSynthesizer.h"

// Heap accounting: every allocation of the program passes through here.
namespace {
std::atomic<int64_t> heapInUse = 0;
std::atomic<int64_t> heapPeak = 0;

void* allocate(size_t size)
{
    void* memory = std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    int64_t const inUse = heapInUse += static_cast<int64_t>(malloc_usable_size(memory));
    int64_t peak = heapPeak.load();
    while (inUse > peak && !heapPeak.compare_exchange_weak(peak, inUse)) { }
    return memory;
}

void release(void* memory)
{
    if (!memory)
        return;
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
constexpr uint32_t sampleCount = 60 * 44100;
double const middleFrequency = 80.0 * std::pow(2.0, 2.5);
constexpr double halfPi = 1.5707963267948966;

// A block as the canvases hold it: a width and a curve.
class Piece final : public BTRowPiece {
public:
    enum class Curve { Line, Sine };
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

std::shared_ptr<BTAudioClip> renderWithGenerators(bool withPitch)
{
    Row const pitch = withPitch ? risingPitch() : Row {};
    BTOscillator oscillator(
        BTRow(whistle()), BTRow(fallingLine()), BTRow(pitch), middleFrequency, samplingRate, sampleCount);
    return oscillator.createAudioClip();
}

// The same sound written out by hand for exactly these rows.
std::vector<double> renderByHand(bool withPitch)
{
    uint32_t const n = sampleCount;
    std::unique_ptr<double[]> table(new double[n]);
    // Four equal widths: the single-precision shares.
    uint32_t used = 0;
    uint32_t index = 0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        uint32_t const share
            = quarter == 3 ? n - used : uint32_t(float(n) * (float(50 * (quarter + 1)) / 200.0f) - float(used));
        bool const rising = quarter % 2 == 0;
        bool const negative = quarter >= 2;
        double const count = share;
        for (uint32_t t = 0; t < share; ++t) {
            double const v = rising ? 0.0 + (1.0 - 0.0) * std::sin((halfPi * t) / count)
                                    : 0.0 + (1.0 - 0.0) * std::sin((halfPi * t) / count + halfPi);
            table[index++] = negative ? -v : v;
        }
        used += share;
    }

    std::vector<double> out;
    out.reserve(n);
    double const count = n;
    auto stepFor = [&](double f) {
        double const step = ((middleFrequency * std::pow(2.0, f)) * n) / samplingRate;
        return uint32_t(int32_t(step));
    };
    uint32_t const constantStep = stepFor(0.0);
    uint32_t phase = 0;
    for (uint32_t t = 0; t < n; ++t) {
        double const a = (0.0 - 1.0) * (t / count) + 1.0;
        out.push_back(a * table[phase]);
        phase += withPitch ? stepFor((1.0 - 0.0) * (t / count) + 0.0) : constantStep;
        if (phase >= n)
            phase %= n;
        __builtin_prefetch(&table[phase]);
    }
    return out;
}

void reportPerSample(benchmark::State& state, int64_t heapBefore)
{
    state.counters["time_per_sample"]
        = benchmark::Counter(sampleCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_heap_bytes_per_sample"] = double(heapPeak - heapBefore) / sampleCount;
}

void generatorTree(benchmark::State& state, bool withPitch)
{
    if (*renderWithGenerators(withPitch)->samples() != renderByHand(withPitch))
        state.SkipWithError("the generator tree and the hand-written loop differ");
    int64_t const heapBefore = heapInUse;
    heapPeak = heapBefore;
    for (auto _ : state)
        benchmark::DoNotOptimize(renderWithGenerators(withPitch));
    reportPerSample(state, heapBefore);
}

void handWrittenLoop(benchmark::State& state, bool withPitch)
{
    int64_t const heapBefore = heapInUse;
    heapPeak = heapBefore;
    for (auto _ : state)
        benchmark::DoNotOptimize(renderByHand(withPitch));
    reportPerSample(state, heapBefore);
}

// Prints the usual table, then the ratio of tree to loop for each pitch canvas (medians when repeated).
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (auto const& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                _times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (char const* pitch : {"empty_pitch", "rising_pitch"}) {
            double const tree = _times[std::string("generator_tree/") + pitch];
            double const hand = _times[std::string("hand_written_loop/") + pitch];
            if (tree > 0 && hand > 0)
                std::printf("ratio generator tree / hand-written loop, %s: %.2f\n", pitch, tree / hand);
        }
    }

private:
    std::map<std::string, double> _times;
};

} // namespace

int main(int argc, char** argv)
{
    for (bool withPitch : {false, true}) {
        std::string const pitch = withPitch ? "rising_pitch" : "empty_pitch";
        benchmark::RegisterBenchmark(("generator_tree/" + pitch).c_str(), generatorTree, withPitch)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("hand_written_loop/" + pitch).c_str(), handWrittenLoop, withPitch)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
