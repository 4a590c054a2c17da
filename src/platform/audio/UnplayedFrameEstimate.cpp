/*
 * Estimates a device's backlog as the frames handed over minus those its rate has used up since
 * the first request. The audio thread writes the first time and the running total, a stop freezes
 * the clock, and readers combine these atomics without a lock.
 */
#include "platform/audio/UnplayedFrameEstimate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

UnplayedFrameEstimate::UnplayedFrameEstimate(double sampleRate)
    : _sampleRate(sampleRate)
    , _firstRequest(std::numeric_limits<double>::quiet_NaN())
    , _stop(std::numeric_limits<double>::quiet_NaN())
{
}

void UnplayedFrameEstimate::noteRequest(double now) noexcept
{
    if (std::isnan(_firstRequest.load()))
        _firstRequest = now;
}

void UnplayedFrameEstimate::noteHandedOver(uint32_t frames) noexcept
{
    _handedOver.fetch_add(frames);
}

void UnplayedFrameEstimate::noteStop(double now)
{
    // The first stop counts; a later one would make more frames seem played.
    if (std::isnan(_stop.load()))
        _stop = now;
}

uint64_t UnplayedFrameEstimate::unplayedFrames(double now) const
{
    double const first = _firstRequest.load();
    if (std::isnan(first))
        return 0;
    double const stop = _stop.load();
    double const played = ((std::isnan(stop) ? now : std::min(now, stop)) - first) * _sampleRate;
    double const handedOver = double(_handedOver.load());
    // At 48000 Hz, 4800 frames handed over and 0.05 s gone leave 4800 - 2400 = 2400. A device that
    // ran dry would give a negative count, hence the lower bound.
    return static_cast<uint64_t>(std::llround(std::clamp(handedOver - played, 0.0, handedOver)));
}

} // namespace platform
