#pragma once

#include <memory>

#include "platform/audio/AudioStream.h"
#include "platform/audio/AudioStreamBasicDescription.h"
#include "platform/audio/UnplayedFrameEstimate.h"

class RtAudio;

namespace platform {

// A stream to the desktop's audio server (PulseAudio, or PipeWire's Pulse server), else to ALSA, through RtAudio.
class RtAudioStream final : public AudioStream {
public:
    // None when no device can be opened for the format.
    static std::unique_ptr<RtAudioStream> open(AudioStreamBasicDescription const& format, Render render);
    ~RtAudioStream() override;

    void start() override;
    void stop(StopMode mode) override;
    uint64_t unplayedFrameCount() const override;

private:
    RtAudioStream(Render render, AudioStreamBasicDescription const& format);
    bool openWithApi(int api, AudioStreamBasicDescription const& format);
    static int renderCallback(
        void* output, void* input, unsigned int frames, double streamTime, unsigned int status, void* stream);

    Render _render;
    uint32_t _channelCount;
    UnplayedFrameEstimate _unplayed;
    std::unique_ptr<RtAudio> _rtAudio;
};

} // namespace platform
