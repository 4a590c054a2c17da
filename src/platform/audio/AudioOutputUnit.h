#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/AudioInputRenderer.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/AudioStreamBasicDescription.h"

namespace platform {

// An output unit: obtains its audio from an input renderer on an audio thread and sends it to a device.
// Main thread only, except for the render calls it makes. The stream is 64-bit float, non-interleaved (one buffer
// per channel), one or two channels, at the unit's sampling rate.
class AudioOutputUnit {
public:
    using StreamOpener
        = std::function<std::unique_ptr<AudioStream>(AudioStreamBasicDescription const&, AudioStream::Render)>;
    using Factory = std::function<std::unique_ptr<AudioOutputUnit>()>;

    explicit AudioOutputUnit(StreamOpener openStream);
    ~AudioOutputUnit();
    AudioOutputUnit(AudioOutputUnit const&) = delete;
    AudioOutputUnit& operator=(AudioOutputUnit const&) = delete;

    // The unit of the default device: the desktop's audio server, else ALSA, else a silent output that consumes
    // samples in real time (with one warning on standard error), so that playback still runs its length.
    static std::unique_ptr<AudioOutputUnit> systemOutputUnit();
    // Consumes samples in real time on a thread of its own and plays nothing.
    static std::unique_ptr<AudioOutputUnit> nullOutputUnit();
    // Replaces what systemOutputUnit() makes (tests); an empty factory brings the device back.
    static void setSystemOutputUnitFactory(Factory factory);

    void initialize();
    void uninitialize();
    bool isInitialized() const { return _initialized; }

    // The renderer is not owned; it must outlive the unit's running.
    void setInputRenderer(AudioInputRenderer* renderer, void* userInfo);

    double samplingRate() const { return _format.sampleRate; }
    void setSamplingRate(double rate) { _format.sampleRate = rate; }
    AudioStreamBasicDescription streamFormat() const { return _format; }
    // Only linear 64-bit float, non-interleaved, one or two channels (std::invalid_argument otherwise).
    void setStreamFormat(AudioStreamBasicDescription const& format);

    void start();
    // No render call runs after stop() returns. What the device holds plays out when the source had ended.
    void stop();
    bool isRunning() const { return _stream != nullptr; }

    static constexpr uint32_t maximumChannelCount = 2;

private:
    uint32_t render(uint32_t frames, std::span<double* const> channels) noexcept;
    uint32_t renderFromRenderer(uint32_t frames, std::span<double* const> channels) noexcept;
    static uint32_t silence(uint32_t frames, std::span<double* const> channels) noexcept;
    void waitForRenderToFinish() const;

    StreamOpener _openStream;
    std::unique_ptr<AudioStream> _stream;
    AudioStreamBasicDescription _format;
    AudioInputRenderer* _renderer = nullptr;
    void* _userInfo = nullptr;
    bool _initialized = false;

    // Shared with the audio thread.
    std::atomic<bool> _active = false;
    std::atomic<int> _rendersInProgress = 0;
    std::atomic<bool> _sourceEnded = false;
    uint64_t _renderedFrames = 0; // audio thread only
};

} // namespace platform
