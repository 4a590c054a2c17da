/*
 * Both constructors end up sharing ownership of the samples, which therefore outlive the clip
 * without being copied.
 */
#include "synthesis/BTPCMSynthesizer.h"

BTPCMSynthesizer::BTPCMSynthesizer(BTAudioClip const& audioClip, uint32_t sampleCount)
    : BTPCMSynthesizer(audioClip.samples(), sampleCount)
{
}

BTPCMSynthesizer::BTPCMSynthesizer(BTAudioClip::Samples samples, uint32_t sampleCount)
    : BTFormulaSynthesizer(sampleCount)
    , _audioData(std::move(samples))
{
}
