#pragma once

#include <memory>

#include "platform/audio/AudioStream.h"
#include "platform/audio/UnheardFrames.h"

namespace platform {

// Stops and destroys an output unit's streams on a thread of its own, one after another in the order given, so that
// no caller waits for a device that is slow, stopped or gone. Going away never waits either: the thread finishes
// the streams it was given and then ends. Main thread.
class AudioStreamCloser {
public:
    AudioStreamCloser();
    AudioStreamCloser(AudioStreamCloser const&) = delete;
    AudioStreamCloser& operator=(AudioStreamCloser const&) = delete;

    // Once the stream has stopped, `unheard` (if any) learns how many frames the stop threw away.
    void close(std::unique_ptr<AudioStream> stream, AudioStream::StopMode mode, std::shared_ptr<UnheardFrames> unheard);

private:
    class Queue;
    std::shared_ptr<Queue> _queue;
};

} // namespace platform
