#include "synthesis/BTOscillator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "synthesis/BTAudioClip.h"
#include "synthesis/BTConstantValue.h"
#include "synthesis/BTRenderPool.h"
#include "synthesis/BTRenderProgress.h"

namespace {

// Truncation toward zero to a signed 32-bit integer; out of range (and NaN) gives the integer indefinite value
// that the processor's conversion gives, so that no input is undefined.
int32_t truncateToInt32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Samples are worked on piece by piece, so that a loop nested deep inside others keeps the stack small.
constexpr uint32_t pieceLength = 1024;

// The phase addition is unsigned and wraps; the modulo brings it back into the table.
uint32_t advancedPhase(uint32_t phase, uint32_t step, uint32_t tableCount)
{
    phase += step;
    if (phase >= tableCount)
        phase %= tableCount;
    return phase;
}

} // namespace

// A render in two passes of parallel chunks. The first computes the loudness and the steps of each chunk, the
// second walks each chunk's phases from where the chunk before it ended and reads the wave form there. While no
// step can carry the phase past 2^32 before the modulo, a chunk ends on its start phase plus the sum of its steps,
// modulo the table's count, so the start phases follow from the sums alone; otherwise the phases are walked in one
// go between the passes. The steps turn into the phases in place.
class BTOscillator::ChunkedRender {
public:
    ChunkedRender(BTOscillator& oscillator, BTRenderPool& pool, BTRenderProgress* progress)
        : _oscillator(oscillator)
        , _pool(pool)
        , _progress(progress)
        , _count(oscillator.sampleCount())
        , _chunkCount(static_cast<uint32_t>((uint64_t(_count) + chunkLength - 1) / chunkLength))
        , _samples(_count)
        , _phases(std::make_unique_for_overwrite<uint32_t[]>(_count))
        , _stepSums(_chunkCount)
    {
        if (_progress)
            _progress->setTotal(2 * uint64_t(_count));
    }

    std::optional<std::vector<double>> run()
    {
        if (!inChunks([this](uint32_t chunk, uint32_t start, uint32_t count) { computeSteps(chunk, start, count); }))
            return std::nullopt;
        auto const startPhases = chunkStartPhases();
        if (!inChunks([&](uint32_t chunk, uint32_t start, uint32_t count) {
                if (!startPhases.empty())
                    _oscillator.walk(startPhases[chunk], &_phases[start], count);
                _oscillator.applyWave(count, &_samples[start], &_phases[start]);
            }))
            return std::nullopt;
        return std::move(_samples);
    }

private:
    static constexpr uint64_t noSum = std::numeric_limits<uint64_t>::max();

    // Runs the pass over every chunk on the pool; false once the render is cancelled.
    template <typename Pass> bool inChunks(Pass const& pass)
    {
        _pool.run(_chunkCount, [&](uint32_t chunk) {
            if (isCancelled())
                return;
            uint32_t const start = chunk * chunkLength;
            uint32_t const count = std::min(chunkLength, _count - start);
            pass(chunk, start, count);
            if (_progress)
                _progress->advance(count);
        });
        return !isCancelled();
    }
    bool isCancelled() const { return _progress && _progress->isCancelled(); }

    void computeSteps(uint32_t chunk, uint32_t start, uint32_t count)
    {
        uint32_t* steps = &_phases[start];
        _oscillator.computeSteps(start, count, &_samples[start], steps);
        uint64_t const largestSafeStep = (uint64_t(1) << 32) - _count;
        uint64_t sum = 0;
        for (uint32_t i = 0; i < count; ++i)
            sum = (sum == noSum || steps[i] > largestSafeStep) ? noSum : sum + steps[i];
        _stepSums[chunk] = sum;
    }

    // Empty when the phases had to be walked in one go.
    std::vector<uint32_t> chunkStartPhases()
    {
        if (std::find(_stepSums.begin(), _stepSums.end(), noSum) != _stepSums.end()) {
            _oscillator._phase = _oscillator.walk(0, _phases.get(), _count);
            return {};
        }
        std::vector<uint32_t> starts(_chunkCount);
        uint64_t phase = 0;
        for (uint32_t chunk = 0; chunk < _chunkCount; ++chunk) {
            starts[chunk] = static_cast<uint32_t>(phase);
            phase = (phase + _stepSums[chunk] % _count) % _count;
        }
        _oscillator._phase = static_cast<uint32_t>(phase);
        return starts;
    }

    BTOscillator& _oscillator;
    BTRenderPool& _pool;
    BTRenderProgress* _progress;
    uint32_t _count;
    uint32_t _chunkCount;
    std::vector<double> _samples;
    std::unique_ptr<uint32_t[]> _phases; // the steps until they are walked
    std::vector<uint64_t> _stepSums;
};

BTOscillator::BTOscillator(BTSynthesizable const& waveForm, BTSynthesizable const& amplitude,
    BTSynthesizable const& frequency, double middleFrequency, double samplingRate, uint32_t sampleCount)
    : BTSynthesizer(sampleCount)
    , _tableCount(sampleCount)
    , _amplitude(requireSynthesizer(amplitude, sampleCount))
    , _frequency(requireSynthesizer(frequency, sampleCount))
    , _middleFrequency(middleFrequency)
    , _samplingRate(samplingRate)
{
    _waveForm = requireSynthesizer(waveForm, sampleCount);
}

// The step never changes: while the phase can't wrap around 2^32, sample k reads entry k × step modulo the count.
BTOscillator::BTOscillator(BTSynthesizable const& waveForm, uint32_t loopCount, uint32_t sampleCount)
    : BTSynthesizer(sampleCount)
    , _tableCount(sampleCount)
    , _amplitude(std::make_unique<BTConstantValue>(1.0, sampleCount))
    , _frequency(std::make_unique<BTConstantValue>(0.0, sampleCount))
    , _middleFrequency(loopCount)
    , _samplingRate(sampleCount)
{
    _waveForm = requireSynthesizer(waveForm, sampleCount);
    StepCache cache;
    uint64_t const step = stepForFrequency(0.0, cache);
    if (_waveForm->isClosedForm() && (sampleCount == 0 || sampleCount - 1 + step <= 0xffffffffu))
        _closedFormStep = sampleCount == 0 ? 0 : step % sampleCount;
}

void BTOscillator::setupWaveformTable()
{
    _waveFormTable = std::make_unique_for_overwrite<double[]>(_tableCount);
    _waveForm->fill(_waveFormTable.get(), _tableCount);
    _waveForm.reset();
}

uint32_t BTOscillator::stepForFrequency(double frequency, StepCache& cache) const
{
    if (frequency != cache.frequency) {
        double const step = ((_middleFrequency * std::pow(2.0, frequency)) * _tableCount) / _samplingRate;
        cache.frequency = frequency;
        cache.step = static_cast<uint32_t>(truncateToInt32(step));
    }
    return cache.step;
}

double BTOscillator::nextSample()
{
    if (!_waveFormTable)
        setupWaveformTable();
    double const amplitude = _amplitude->nextSample();
    double const out = amplitude * _waveFormTable[_phase];
    _phase = advancedPhase(_phase, stepForFrequency(_frequency->nextSample(), _stepCache), _tableCount);
    // A sound's table is far larger than the caches and the phase jumps through it: fetch the next entry while
    // the loudness and pitch of the next sample are computed.
    __builtin_prefetch(&_waveFormTable[_phase]);
    incrementSampleTime();
    return out;
}

uint32_t BTOscillator::walk(uint32_t phase, uint32_t* stepsToPhases, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t const step = stepsToPhases[i];
        stepsToPhases[i] = phase;
        phase = advancedPhase(phase, step, _tableCount);
    }
    return phase;
}

void BTOscillator::waveAt(uint32_t const* phases, double* out, uint32_t count) const
{
    if (!_waveFormTable) {
        _waveForm->samplesAt(BTSampleTimes::listed(phases), out, count);
        return;
    }
    // The entries are scattered over a table far larger than the caches: ask for them well ahead.
    constexpr uint32_t ahead = 16;
    for (uint32_t i = 0; i < count; ++i) {
        if (i + ahead < count)
            __builtin_prefetch(&_waveFormTable[phases[i + ahead]]);
        out[i] = _waveFormTable[phases[i]];
    }
}

void BTOscillator::stepsFor(double const* frequencies, uint32_t* steps, uint32_t count, StepCache& cache) const
{
    for (uint32_t i = 0; i < count; ++i)
        steps[i] = stepForFrequency(frequencies[i], cache);
}

void BTOscillator::applyWave(uint32_t count, double* out, uint32_t const* phases) const
{
    double wave[pieceLength];
    for (uint32_t done = 0; done < count;) {
        uint32_t const part = std::min(pieceLength, count - done);
        waveAt(phases + done, wave, part);
        for (uint32_t i = 0; i < part; ++i)
            out[done + i] = out[done + i] * wave[i];
        done += part;
    }
}

void BTOscillator::fill(double* out, uint32_t count)
{
    if (!_waveFormTable && !_waveForm->isClosedForm())
        setupWaveformTable();
    double frequencies[pieceLength];
    uint32_t phases[pieceLength];
    for (uint32_t done = 0; done < count;) {
        uint32_t const part = std::min(pieceLength, count - done);
        _amplitude->fill(out + done, part);
        _frequency->fill(frequencies, part);
        stepsFor(frequencies, phases, part, _stepCache);
        _phase = walk(_phase, phases, part);
        applyWave(part, out + done, phases);
        done += part;
    }
    advanceSampleTime(count);
}

void BTOscillator::samplesAt(BTSampleTimes times, double* out, uint32_t count) const
{
    if (!_closedFormStep) {
        BTSynthesizer::samplesAt(times, out, count);
        return;
    }
    _amplitude->samplesAt(times, out, count);
    uint32_t phases[pieceLength];
    for (uint32_t done = 0; done < count;) {
        uint32_t const part = std::min(pieceLength, count - done);
        times.droppingFirst(done).forEach(part, [&](uint32_t i, uint32_t time) {
            phases[i] = static_cast<uint32_t>((time * *_closedFormStep) % _tableCount);
        });
        applyWave(part, out + done, phases);
        done += part;
    }
}

void BTOscillator::computeSteps(uint32_t start, uint32_t count, double* out, uint32_t* steps) const
{
    _amplitude->samplesAt(BTSampleTimes::from(start), out, count);
    double frequencies[pieceLength];
    StepCache cache;
    for (uint32_t done = 0; done < count;) {
        uint32_t const part = std::min(pieceLength, count - done);
        _frequency->samplesAt(BTSampleTimes::from(start + done), frequencies, part);
        stepsFor(frequencies, steps + done, part, cache);
        done += part;
    }
}

std::optional<std::vector<double>> BTOscillator::renderInOrder(BTRenderProgress* progress)
{
    if (progress)
        progress->setTotal(sampleCount());
    std::vector<double> samples(sampleCount());
    for (uint32_t done = 0; done < sampleCount();) {
        if (progress && progress->isCancelled())
            return std::nullopt;
        uint32_t const part = std::min(pieceLength, sampleCount() - done);
        fill(samples.data() + done, part);
        if (progress)
            progress->advance(part);
        done += part;
    }
    return samples;
}

std::optional<std::vector<double>> BTOscillator::render(BTRenderPool& pool, BTRenderProgress* progress)
{
    if (sampleTime() != 0)
        throw std::logic_error("only a fresh oscillator renders all its samples");
    if (!_amplitude->isClosedForm() || !_frequency->isClosedForm())
        return renderInOrder(progress);
    if (!_waveFormTable && !_waveForm->isClosedForm())
        setupWaveformTable();
    auto samples = ChunkedRender(*this, pool, progress).run();
    if (samples)
        advanceSampleTime(sampleCount());
    return samples;
}

std::shared_ptr<BTAudioClip> BTOscillator::createAudioClip()
{
    auto samples = render(BTRenderPool::shared());
    return BTAudioClip::make(_samplingRate, std::make_shared<std::vector<double> const>(std::move(*samples)));
}
