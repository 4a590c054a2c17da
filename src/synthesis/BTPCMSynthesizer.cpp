#include "synthesis/BTPCMSynthesizer.h"

BTPCMSynthesizer::BTPCMSynthesizer(BTAudioClip const& audioClip, uint32_t sampleCount)
    : BTSynthesizer(sampleCount)
    , _audioData(audioClip.samples())
{
}

double BTPCMSynthesizer::nextSample()
{
    auto const& s = *_audioData;
    auto const m = static_cast<uint32_t>(s.size());
    double const t = sampleTime();
    incrementSampleTime();
    // Interpolation reads s[i + 1], which a clip of fewer than two samples doesn't have.
    if (m < 2)
        return m == 0 ? 0.0 : s[0];
    double const position = (t * double(m - 1)) / double(sampleCount());
    auto const i = static_cast<uint32_t>(position);
    return s[i] + (s[i + 1] - s[i]) * (position - i);
}
