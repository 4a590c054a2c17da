#pragma once

#include <vector>

#include "synthesis/BTAudioClip.h"
#include "synthesis/BTSynthesizer.h"

// Reads a clip's samples as a generator, the whole clip stretched or squeezed over the run with linear
// interpolation. A clip of one sample yields that sample throughout; a clip without samples yields silence.
class BTPCMSynthesizer final : public BTSynthesizer {
public:
    BTPCMSynthesizer(BTAudioClip const& audioClip, uint32_t sampleCount);

    double nextSample() override;

protected:
    std::string_view className() const override { return "BTPCMSynthesizer"; }

private:
    BTAudioClip::Samples _audioData;
};
