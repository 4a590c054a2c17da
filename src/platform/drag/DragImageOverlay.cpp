/*
 * Holds one picture and its rectangle, and marks the parts of the window that must be redrawn when
 * either changes. A slide is a repeating timer that moves the rectangle by elapsed time and ends
 * by hiding the picture. Showing, hiding or starting another slide first stops the one under way.
 */
#include "platform/drag/DragImageOverlay.h"

#include <algorithm>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/runloop/RunLoop.h"
#include "platform/view/Window.h"

namespace platform {

namespace {

constexpr double slideStepInterval = 1.0 / 60.0;

float mix(float from, float to, double fraction)
{
    return static_cast<float>(from + (to - from) * fraction);
}

} // namespace

DragImageOverlay::DragImageOverlay(Window& window)
    : _window(window)
{
}

DragImageOverlay::~DragImageOverlay()
{
    // The timer's callback holds a bare this, so it must not outlive the overlay.
    stopSlide();
}

void DragImageOverlay::show(std::shared_ptr<Image> image, Rect rect)
{
    stopSlide();
    // The old area is marked before _rect is overwritten, or the former picture would stay on
    // screen.
    if (_image)
        _window.setNeedsDisplayInRect(_rect);
    _image = std::move(image);
    _rect = rect;
    if (_image)
        _window.setNeedsDisplayInRect(_rect);
}

void DragImageOverlay::hide()
{
    show(nullptr, Rect());
}

void DragImageOverlay::moveTo(Rect rect)
{
    if (rect == _rect)
        return;
    _window.setNeedsDisplayInRect(_rect);
    _rect = rect;
    _window.setNeedsDisplayInRect(_rect);
}

void DragImageOverlay::slideTo(Rect rect, double duration)
{
    stopSlide();
    if (!_image)
        return;
    _slideFrom = _rect;
    _slideTo = rect;
    _slideStart = RunLoop::main().now();
    _slideDuration = duration;
    // The overlay goes with its window, and the timer with it.
    _slideTimer = RunLoop::main().scheduleTimer(slideStepInterval, true, [this] { stepSlide(); });
}

void DragImageOverlay::stepSlide()
{
    // Progress follows the clock, not the number of steps, so late ticks do not lengthen the
    // slide: 0.05 s into 0.2 s gives 0.25, and x from 100 to 200 is then 125. A duration of zero
    // or less finishes at the first tick.
    double fraction = _slideDuration > 0 ? (RunLoop::main().now() - _slideStart) / _slideDuration : 1;
    if (fraction >= 1) {
        hide();
        return;
    }
    moveTo(Rect(mix(_slideFrom.minX(), _slideTo.minX(), fraction), mix(_slideFrom.minY(), _slideTo.minY(), fraction),
        _rect.width(), _rect.height()));
}

void DragImageOverlay::stopSlide()
{
    if (_slideTimer)
        _slideTimer->invalidate();
    _slideTimer.reset();
}

void DragImageOverlay::draw(GraphicsContext& context) const
{
    if (_image)
        context.drawImage(*_image, _rect);
}

} // namespace platform
