/*
 * Turns one report of deltas into a scroll event; pixels win over angles.
 */
#include "platform/host/desktop/WheelScrolling.h"

namespace platform {

Event scrollWheelEventFromDeltas(
    Point location, Point angleDelta, Point pixelDelta, int linesPerNotch, uint32_t modifierFlags)
{
    if (pixelDelta != Point {})
        return Event::preciseScrollWheel(location, pixelDelta.x, pixelDelta.y, modifierFlags);
    // Divided as floats: 3 lines per notch and a delta of 60 give 1.5.
    float lines = static_cast<float>(linesPerNotch) / 120;
    return Event::scrollWheel(location, angleDelta.x * lines, angleDelta.y * lines, modifierFlags);
}

} // namespace platform
