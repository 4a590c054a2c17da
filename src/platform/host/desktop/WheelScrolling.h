#pragma once

#include <cstdint>

#include "platform/event/Event.h"

namespace platform {

// The scroll-wheel event of a turn of the wheel or a swipe on a touchpad. A touchpad (or a smooth wheel) reports
// pixels, which scroll as many points; a wheel reports eighths of a degree, 120 to a notch, and a notch scrolls the
// desktop's number of lines. Positive deltas scroll towards the top and the left of the content.
Event scrollWheelEventFromDeltas(
    Point location, Point angleDelta, Point pixelDelta, int linesPerNotch, uint32_t modifierFlags);

} // namespace platform
