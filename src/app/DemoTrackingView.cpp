/*
 * Lets the user drag a handle within its superview and makes each completed drag one undo step.
 * mouseDown stays in a nested event loop until the button is released, moving the frame directly
 * as it goes, and registers the way back only at the end. Undo then calls moveHandle, which
 * registers the opposite move in turn.
 */
#include "app/DemoTrackingView.h"

#include <algorithm>

#include "platform/event/ModalLoop.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/undo/UndoManager.h"
#include "platform/view/Window.h"

namespace app {

using namespace platform;

DemoTrackingView::DemoTrackingView(Rect frame)
    : View(frame)
{
}

void DemoTrackingView::drawRect(GraphicsContext& context, Rect)
{
    Rect inner = bounds().insetBy(1, 1);
    auto body = BezierPath::bezierPathWithRoundedRect(inner, 8, 8);
    Color fill = _tracking ? Color::colorWithCalibratedRed(0.85, 0.35, 0.15, 1)
                           : Color::colorWithCalibratedRed(0.95, 0.55, 0.2, 1);
    context.fill(body, fill);
    body.setLineWidth(2);
    context.stroke(body, Color::colorWithCalibratedWhite(0.2, 1));
    // Grip lines, so that the handle reads as something to drag.
    for (float x : {bounds().midX() - 6, bounds().midX(), bounds().midX() + 6})
        context.fillRect(Rect(x - 1, bounds().midY() - 8, 2, 16), Color::colorWithCalibratedWhite(0.2, 0.8));
}

// Needs a superview at least as large as the handle, since std::clamp requires ordered bounds. A
// handle of 48 in a pad of 280 may have its origin from 0 to 232.
Point DemoTrackingView::clampedOrigin(Point origin) const
{
    Rect area = superview()->bounds();
    return Point {std::clamp(origin.x, area.minX(), area.maxX() - frame().width()),
        std::clamp(origin.y, area.minY(), area.maxY() - frame().height())};
}

void DemoTrackingView::mouseDown(Event const& event)
{
    // Tells after each wait whether this object still exists; it has to be asked before any member
    // is touched.
    auto alive = weak_from_this();
    Point start = superview()->convertPointFromView(event.locationInWindow(), nullptr);
    Point startOrigin = frame().origin;
    _tracking = true;
    setNeedsDisplay();
    Cursor::closedHandCursor().set();
    ModalLoop loop(*window());
    for (;;) {
        Event next = loop.nextEventMatchingMask(leftMouseDraggedMask | leftMouseUpMask);
        // The loop may have outlived the view's place in the window.
        if (alive.expired() || !superview())
            return;
        Point now = superview()->convertPointFromView(next.locationInWindow(), nullptr);
        // Measured from the start of the drag, not the last step: a press at 40 on a handle at 30,
        // dragged to 65, gives 55. A pointer returning from beyond the edge thus meets the handle
        // at the spot where it was gripped.
        setFrameOrigin(clampedOrigin({startOrigin.x + now.x - start.x, startOrigin.y + now.y - start.y}));
        if (next.type() == EventType::LeftMouseUp)
            break;
    }
    _tracking = false;
    setNeedsDisplay();
    Cursor::openHandCursor().set();
    // The drag moved the frame step by step; it is undone as one move.
    if (frame().origin != startOrigin)
        registerMoveBack(startOrigin);
    didMove();
}

void DemoTrackingView::moveHandle(Point origin)
{
    if (origin == frame().origin)
        return;
    // Registered before the move, while the frame still has the old origin. During an undo this
    // same call supplies the redo.
    registerMoveBack(frame().origin);
    setFrameOrigin(origin);
    didMove();
}

void DemoTrackingView::registerMoveBack(Point origin)
{
    auto* undo = undoManager();
    if (!undo)
        return;
    // The undo step must not keep the view alive; once the view is gone the step does nothing.
    std::weak_ptr<View> weak = weak_from_this();
    undo->registerUndo(this, [weak, origin] {
        if (auto view = std::static_pointer_cast<DemoTrackingView>(weak.lock()))
            view->moveHandle(origin);
    });
    undo->setActionName("Move Handle");
}

void DemoTrackingView::didMove()
{
    if (_didMove)
        _didMove();
}

void DemoTrackingView::resetCursorRects()
{
    addCursorRect(bounds(), Cursor::openHandCursor());
}

} // namespace app
