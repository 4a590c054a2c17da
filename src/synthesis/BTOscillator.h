#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "synthesis/BTSynthesizable.h"

class BTAudioClip;
class BTRenderPool;
class BTRenderProgress;

// A wavetable oscillator: reads one period of the wave form from a table at a rate set by the pitch and multiplies
// it by the loudness. The table has as many entries as the sound has samples. Where the wave form is a closed
// form, its generator is read at the phase instead, which gives the same samples without the table's memory.
class BTOscillator final : public BTSynthesizer {
public:
    // The full form: the pitch is middleFrequency × 2^(frequency sample) hertz.
    BTOscillator(BTSynthesizable const& waveForm, BTSynthesizable const& amplitude, BTSynthesizable const& frequency,
        double middleFrequency, double samplingRate, uint32_t sampleCount);
    // The loop form: plays the wave form loopCount times over its sampleCount samples, at full loudness.
    BTOscillator(BTSynthesizable const& waveForm, uint32_t loopCount, uint32_t sampleCount);

    double nextSample() override;
    void fill(double* out, uint32_t count) override;
    // The loop form, over a closed-form wave form: its phase is a formula of the time.
    bool isClosedForm() const override { return _closedFormStep.has_value(); }
    void samplesAt(BTSampleTimes times, double* out, uint32_t count) const override;

    // All the samples of a fresh oscillator, rendered in chunks on the pool's threads (on the caller's alone
    // where a loudness or pitch curve is no closed form); none once the progress is cancelled.
    std::optional<std::vector<double>> render(BTRenderPool& pool, BTRenderProgress* progress = nullptr);
    // Renders all the samples on every core into a new clip at the oscillator's sampling rate.
    std::shared_ptr<BTAudioClip> createAudioClip();

    // Samples are rendered in chunks of this many.
    static constexpr uint32_t chunkLength = 4096;

protected:
    std::string_view className() const override { return "BTOscillator"; }

private:
    // The step depends on the frequency sample alone; a pitch that stays the same costs one pow.
    struct StepCache {
        double frequency = std::numeric_limits<double>::quiet_NaN();
        uint32_t step = 0;
    };

    void setupWaveformTable();
    uint32_t stepForFrequency(double frequency, StepCache& cache) const;
    // Turns the steps into the phases they lead through, from the given one on; returns the phase after them.
    uint32_t walk(uint32_t phase, uint32_t* stepsToPhases, uint32_t count) const;
    // The wave form's entries at the phases.
    void waveAt(uint32_t const* phases, double* out, uint32_t count) const;
    class ChunkedRender;

    void stepsFor(double const* frequencies, uint32_t* steps, uint32_t count, StepCache& cache) const;
    // The loudness of a chunk into out, and the steps of its phase.
    void computeSteps(uint32_t start, uint32_t count, double* out, uint32_t* steps) const;
    // Multiplies the loudness in out by the wave form at the phases.
    void applyWave(uint32_t count, double* out, uint32_t const* phases) const;
    std::optional<std::vector<double>> renderInOrder(BTRenderProgress* progress);

    std::unique_ptr<BTSynthesizer> _waveForm; // until the table is made from it
    std::unique_ptr<double[]> _waveFormTable; // made when a sample needs it
    uint32_t _tableCount;
    std::unique_ptr<BTSynthesizer> _amplitude;
    std::unique_ptr<BTSynthesizer> _frequency;
    double _middleFrequency; // the loop count in the loop form
    double _samplingRate; // the sample count in the loop form
    uint32_t _phase = 0;
    StepCache _stepCache;
    // In the closed form, the step modulo the table's count.
    std::optional<uint64_t> _closedFormStep;
};
