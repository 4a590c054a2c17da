#include "synthesis/BTPCMSynthesizer.h"

BTPCMSynthesizer::BTPCMSynthesizer(BTAudioClip const& audioClip, uint32_t sampleCount)
    : BTFormulaSynthesizer(sampleCount)
    , _audioData(audioClip.samples())
{
}
