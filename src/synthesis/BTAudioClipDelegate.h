#pragma once

// Told when a clip's playback stops, on the main thread.
class BTAudioClipDelegate {
public:
    virtual ~BTAudioClipDelegate() = default;

    // Playback stopped, by stop() or at the end of the clip.
    virtual void audioClipStopped() = 0;
};
