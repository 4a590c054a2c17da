#pragma once

#include <limits>
#include <memory>

#include "synthesis/BTSynthesizable.h"

class BTAudioClip;

// A wavetable oscillator: reads one period of the wave form from a table at a rate set by the pitch and multiplies
// it by the loudness. The table has as many entries as the sound has samples, and is computed once.
class BTOscillator final : public BTSynthesizer {
public:
    // The full form: the pitch is middleFrequency × 2^(frequency sample) hertz.
    BTOscillator(BTSynthesizable const& waveForm, BTSynthesizable const& amplitude, BTSynthesizable const& frequency,
        double middleFrequency, double samplingRate, uint32_t sampleCount);
    // The loop form: plays the wave form loopCount times over its sampleCount samples, at full loudness.
    BTOscillator(BTSynthesizable const& waveForm, uint32_t loopCount, uint32_t sampleCount);

    double nextSample() override;

    // Reads all the samples into a new clip at the oscillator's sampling rate.
    std::shared_ptr<BTAudioClip> createAudioClip();

protected:
    std::string_view className() const override { return "BTOscillator"; }

private:
    void setupWaveformTable(BTSynthesizable const& waveForm, uint32_t sampleCount);
    uint32_t stepForFrequency(double frequency);

    std::unique_ptr<double[]> _waveFormTable;
    uint32_t _tableCount = 0;
    std::unique_ptr<BTSynthesizer> _amplitude;
    std::unique_ptr<BTSynthesizer> _frequency;
    double _middleFrequency; // the loop count in the loop form
    double _samplingRate; // the sample count in the loop form
    uint32_t _phase = 0;
    // The step depends on the frequency sample alone; a pitch that stays the same costs one pow.
    double _lastFrequency = std::numeric_limits<double>::quiet_NaN();
    uint32_t _lastStep = 0;
};
