#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/AudioInputRenderer.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/AudioStreamBasicDescription.h"
#include "platform/audio/AudioStreamCloser.h"
#include "platform/audio/UnheardFrames.h"

namespace platform {

class RenderConnection;

// An output unit: obtains its audio from an input renderer on an audio thread and sends it to a device.
// Main thread only, except for the render calls it makes. The stream is 64-bit float, non-interleaved (one buffer
// per channel), one or two channels, at the unit's sampling rate. The unit never waits for its device: streams
// are stopped on a thread of the unit's own, and a unit may start again or go away while that is still going on.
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
    // No render call runs after stop() returns, and it doesn't wait for the device. When the source had ended, what
    // the device holds plays out; otherwise it is thrown away, and the answer tells how many of the supplied frames
    // that was.
    std::shared_ptr<UnheardFrames const> stop();
    bool isRunning() const { return _stream != nullptr; }

    static constexpr uint32_t maximumChannelCount = 2;

private:
    StreamOpener _openStream;
    std::unique_ptr<AudioStream> _stream;
    std::shared_ptr<RenderConnection> _connection; // shared with the stream while it runs
    AudioStreamCloser _closer;
    AudioStreamBasicDescription _format;
    AudioInputRenderer* _renderer = nullptr;
    void* _userInfo = nullptr;
    bool _initialized = false;
};

} // namespace platform
