#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioInputRenderer.h"

namespace platform {

class AudioOutputUnit;
class MainThreadSignal;

// A short sound, such as the one a drop on the trash makes, held whole in memory and played through the system's
// output unit; it stops by itself at its end. One or two channels: a single one plays on both sides.
// Main thread only, except renderOnInputBus(), which the output unit calls on its audio thread.
class Sound final : public AudioInputRenderer {
    struct Private { };

public:
    // Longer files are refused: a sound of this kind lasts seconds, not hours.
    static constexpr std::size_t maximumSampleCount = std::size_t(1) << 24;

    // The application's sound resource of that name (sounds/<name>.wav); none when there is no such file or it
    // cannot be read (AudioFileReader).
    static std::shared_ptr<Sound> soundNamed(std::string const& name);
    // None when the file cannot be read, has no channel or more than two, or holds too many samples.
    static std::shared_ptr<Sound> soundWithContentsOfFile(std::string const& path);
    // Frames of interleaved samples; a trailing partial frame is dropped.
    static std::shared_ptr<Sound> make(double sampleRate, uint32_t channelCount, std::vector<double> samples);
    Sound(Private, double sampleRate, uint32_t channelCount, std::vector<double> samples);
    ~Sound() override;

    double sampleRate() const { return _sampleRate; }
    uint32_t channelCount() const { return _channelCount; }
    uint32_t frameCount() const { return _frameCount; }
    // Interleaved, at full scale ±1.
    std::vector<double> const& samples() const { return _samples; }

    // From the beginning; a sound that is playing starts again.
    void play();
    void stop();
    bool isPlaying() const { return _outputUnit != nullptr; }

    // Audio thread: copies the next frames to the output and counts; at the end it hands the stop to the main
    // thread without waiting.
    int32_t renderOnInputBus(uint32_t bus, AudioTimeStamp const& timeStamp, uint32_t frames,
        std::span<AudioBuffer> output, uint32_t& flags, void* userInfo) noexcept override;

private:
    void setUpOutputUnit();

    double _sampleRate;
    uint32_t _channelCount;
    std::vector<double> _samples;
    uint32_t _frameCount;
    std::unique_ptr<AudioOutputUnit> _outputUnit;
    std::unique_ptr<MainThreadSignal> _ended;
    std::atomic<uint32_t> _currentFrame = 0; // shared with the audio thread
};

} // namespace platform
