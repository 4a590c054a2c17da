#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioStreamBasicDescription.h"

namespace platform {

// A device that a test pulls by hand. While it lives, AudioOutputUnit::systemOutputUnit() makes units that play
// into it. Any thread may pull; a unit's stop waits for a pull in progress, as it would for a device. The units stop
// and close its streams on threads of their own: a stream stays open, rendering silence, until that is done.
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

    // Renders through the stream started last, while it is open; none otherwise.
    std::optional<Request> pull(uint32_t frames);
    bool isPlaying() const;
    // The format of the stream that was opened last.
    AudioStreamBasicDescription lastFormat() const;
    uint32_t openedStreamCount() const;
    uint32_t closedStreamCount() const;
    // Waits until `count` streams have been closed; false if that hasn't happened within ten seconds.
    bool waitForClosedStreams(uint32_t count) const;

    // Of the frames pulled, how many the device says it has not played: while it plays, and once a stop has thrown
    // them away.
    void setUnplayedFrameCounts(uint64_t whilePlaying, uint64_t thrownAway);
    // While held, stopping a stream waits, as with a server that doesn't answer. A stop on the thread that made the
    // device is counted instead: the units must not make their callers wait for a device.
    void holdStops();
    void releaseStops();
    uint32_t stopsOnTestThread() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

} // namespace platform
