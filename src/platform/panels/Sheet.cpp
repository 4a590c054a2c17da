/*
 * Lays a view over the whole content view of a window and moves the keyboard focus to it.
 * beginSheet remembers the earlier first responder and endSheet hands the focus back. Whether a
 * window has a sheet is read from its content's subviews, with no separate record to keep in step.
 */
#include "platform/panels/Sheet.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/view/Cursor.h"
#include "platform/view/Window.h"

namespace platform {

Sheet::Sheet(std::shared_ptr<View> panel)
    : _panel(std::move(panel))
{
    setAutoresizingMask(Autoresizing::WidthSizable | Autoresizing::HeightSizable);
    // Centred, and at the top, whatever the window's size.
    _panel->setAutoresizingMask(Autoresizing::MinXMargin | Autoresizing::MaxXMargin | Autoresizing::MinYMargin);
    addSubview(_panel);
}

Sheet* Sheet::attachedTo(Window const& window)
{
    auto* content = window.contentView();
    if (!content)
        return nullptr;
    for (auto const& view : content->subviews()) {
        if (auto* sheet = dynamic_cast<Sheet*>(view.get()))
            return sheet;
    }
    return nullptr;
}

bool Sheet::beginSheet(Window& window)
{
    auto* content = window.contentView();
    if (!content || attachedTo(window) || superview())
        return false;
    auto* previous = dynamic_cast<View*>(window.firstResponder());
    _previousFirstResponder = previous ? previous->weak_from_this() : std::weak_ptr<View>();
    setFrame(content->bounds());
    // Needs the frame set just before, as it reads bounds(). A panel of 400 by 150 in bounds of
    // 800 by 600 lands at (200, 450), its top edge at the top.
    placePanel();
    content->addSubview(shared_from_this());
    // Without the keys the sheet could not be answered, so a refusal takes it away again.
    if (!window.makeFirstResponder(this)) {
        View::removeFromSuperview();
        return false;
    }
    setNeedsDisplay();
    window.invalidateCursorRectsForView(this);
    return true;
}

void Sheet::placePanel()
{
    Size size = _panel->frame().size;
    _panel->setFrameOrigin(Point {(bounds().width() - size.width) / 2, bounds().height() - size.height});
}

void Sheet::endSheet()
{
    auto* window = this->window();
    if (!window)
        return;
    // The content view may hold the last reference, and members are still used after the removal.
    auto keepAlive = shared_from_this();
    setNeedsDisplay();
    View::removeFromSuperview();
    auto previous = _previousFirstResponder.lock();
    // The earlier responder may have been destroyed or have left this window; then the focus goes
    // to none.
    window->makeFirstResponder(previous && previous->window() == window ? previous.get() : nullptr);
    window->invalidateCursorRectsForView(nullptr);
}

void Sheet::resetCursorRects()
{
    addCursorRect(bounds(), Cursor::arrowCursor());
}

void Sheet::drawRect(GraphicsContext& context, Rect dirtyRect)
{
    context.fillRect(dirtyRect, Color::colorWithCalibratedWhite(0, 0.12));
}

} // namespace platform
