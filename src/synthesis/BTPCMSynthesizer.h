#pragma once

#include <vector>

#include "synthesis/BTAudioClip.h"
#include "synthesis/BTFormulaSynthesizer.h"

// Reads a clip's samples as a generator, the whole clip stretched or squeezed over the run with linear
// interpolation. A clip of one sample yields that sample throughout; a clip without samples yields silence.
class BTPCMSynthesizer final : public BTFormulaSynthesizer<BTPCMSynthesizer> {
public:
    BTPCMSynthesizer(BTAudioClip const& audioClip, uint32_t sampleCount);
    BTPCMSynthesizer(BTAudioClip::Samples samples, uint32_t sampleCount);

    double valueAt(uint32_t time) const
    {
        auto const& s = *_audioData;
        auto const m = static_cast<uint32_t>(s.size());
        // Interpolation reads s[i + 1], which a clip of fewer than two samples doesn't have.
        if (m < 2)
            return m == 0 ? 0.0 : s[0];
        double const t = time;
        double const position = (t * double(m - 1)) / double(sampleCount());
        auto const i = static_cast<uint32_t>(position);
        return s[i] + (s[i + 1] - s[i]) * (position - i);
    }

protected:
    std::string_view className() const override { return "BTPCMSynthesizer"; }

private:
    BTAudioClip::Samples _audioData;
};
