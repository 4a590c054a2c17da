#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioStreamBasicDescription.h"

namespace platform {

// A device that a test pulls by hand. While it lives, AudioOutputUnit::systemOutputUnit() makes units that play
// into it. Any thread may pull; a unit's stop() waits for a pull in progress, as it would for a device.
class TestAudioOutput {
public:
    struct Request {
        uint32_t suppliedFrames = 0; // what the renderer wrote into the first channel
        std::vector<std::vector<double>> channels; // each of the requested length, zero beyond what was written
    };

    TestAudioOutput();
    ~TestAudioOutput();
    TestAudioOutput(TestAudioOutput const&) = delete;
    TestAudioOutput& operator=(TestAudioOutput const&) = delete;

    // Renders through the started unit; none while no unit plays into this device.
    std::optional<Request> pull(uint32_t frames);
    bool isPlaying() const;
    // The format of the stream that was opened last.
    AudioStreamBasicDescription lastFormat() const;
    uint32_t openedStreamCount() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

} // namespace platform
