#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "platform/audio/AudioInputRenderer.h"

namespace platform {

// What a started stream renders through: the unit's renderer until the unit cuts the connection, silence after
// that. The stream holds it, so that a stream still being stopped after its unit has gone renders silence rather
// than reaching a renderer that may be gone too. Rendering is on the audio thread; the rest on the unit's thread.
class RenderConnection {
public:
    RenderConnection(AudioInputRenderer& renderer, void* userInfo);
    RenderConnection(RenderConnection const&) = delete;
    RenderConnection& operator=(RenderConnection const&) = delete;

    // Audio thread: fills every channel with `frames` samples; returns the frames that the renderer supplied.
    uint32_t render(uint32_t frames, std::span<double* const> channels) noexcept;
    // Once this returns the renderer is not called again. A render in progress is waited for: it only copies.
    void cut();
    // The renderer supplied fewer frames than asked for: its source has ended.
    bool sourceEnded() const { return _sourceEnded.load(); }

private:
    uint32_t renderFromRenderer(uint32_t frames, std::span<double* const> channels) noexcept;
    static uint32_t silence(uint32_t frames, std::span<double* const> channels) noexcept;

    AudioInputRenderer& _renderer;
    void* _userInfo;
    std::atomic<bool> _connected = true;
    std::atomic<int> _rendersInProgress = 0;
    std::atomic<bool> _sourceEnded = false;
    uint64_t _renderedFrames = 0; // audio thread only
};

} // namespace platform
