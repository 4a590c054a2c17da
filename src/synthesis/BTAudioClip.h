#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/AudioInputRenderer.h"
#include "synthesis/BTAudioClipDelegate.h"

namespace platform {
class AudioOutputUnit;
class MainThreadSignal;
class UnheardFrames;
} // namespace platform

// A rendered sound: one channel of doubles and a sampling rate, played through the system's output unit as the
// same signal on both channels. The samples never change and are shared by copies and by the generators that read
// them. Main thread only, except renderOnInputBus(), which the output unit calls on its audio thread.
class BTAudioClip final : public platform::AudioInputRenderer {
    struct Private { };

public:
    using Samples = std::shared_ptr<std::vector<double> const>;

    static std::shared_ptr<BTAudioClip> make(double samplingRate, Samples samples);
    // From the stored form of the samples: doubles in native byte order; a trailing partial sample is dropped.
    static std::shared_ptr<BTAudioClip> makeWithBytes(double samplingRate, std::span<std::byte const> bytes);
    BTAudioClip(Private, double samplingRate, Samples samples);
    ~BTAudioClip() override;

    // The keys of the clip's stored form.
    static std::string_view samplingRateKey() { return "samplingRate"; }
    static std::string_view dataKey() { return "data"; }

    uint32_t sampleCount() const { return _sampleCount; }
    double samplingRate() const { return _samplingRate; }
    Samples const& samples() const { return _samples; }
    std::vector<std::byte> dataBytes() const;

    // Starts from the current frame: a stopped clip resumes, a clip that ran to its end starts again.
    void play();
    // Keeps the place that the listener had heard up to, and tells the delegate. Never waits for the device.
    void stop();
    bool isPlaying() const { return _outputUnit != nullptr; }
    void gotoBeginning();

    void setDelegate(std::weak_ptr<BTAudioClipDelegate> delegate) { _delegate = std::move(delegate); }

    // Same rate and (shared) samples; not playing, at the beginning, without a delegate.
    std::shared_ptr<BTAudioClip> copy() const;

    // Audio thread: copies the next samples to every channel and counts; at the end it hands stop and rewind to
    // the main thread without waiting.
    int32_t renderOnInputBus(uint32_t bus, platform::AudioTimeStamp const& timeStamp, uint32_t frames,
        std::span<platform::AudioBuffer> output, uint32_t& flags, void* userInfo) noexcept override;

private:
    void setupOutputUnit();
    void disposeOutputUnit();
    // Answers how many of the frames played were never heard.
    std::shared_ptr<platform::UnheardFrames const> haltPlayback();
    void takeBackUnheardFrames();
    void handleEndOfPlayback();
    void tellDelegate();

    double _samplingRate;
    Samples _samples;
    uint32_t _sampleCount;
    std::unique_ptr<platform::AudioOutputUnit> _outputUnit;
    std::atomic<uint32_t> _currentFrame = 0; // shared with the audio thread
    std::shared_ptr<platform::UnheardFrames const> _unheard; // of the last stop, until play takes them back
    std::weak_ptr<BTAudioClipDelegate> _delegate;
    std::unique_ptr<platform::MainThreadSignal> _endOfPlayback;
};
