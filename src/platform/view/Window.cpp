/*
 * Keeps the list of live windows in front-to-back order and, for each window, routes input, focus,
 * edit commands and redraw requests between its view tree and an optional host. Events enter
 * through postEvent and leave either one by one through dispatchQueuedEvents and sendEvent, or by
 * mask through nextEventMatchingMask while a modal loop runs. Mouse events go to a view found by
 * hit testing or remembered from the press, key events to the first responder. The host is told of
 * changes after the window has stored them, and without one those steps are simply skipped, except
 * that waiting on an empty queue throws.
 */
#include "platform/view/Window.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/document/Document.h"
#include "platform/document/WindowController.h"
#include "platform/drag/DragImageOverlay.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/runloop/RunLoop.h"
#include "platform/undo/UndoManager.h"
#include "platform/view/View.h"

namespace platform {

namespace {

// The pointers do not own their windows: the constructor adds one and the destructor removes it.
// Index 0 is the frontmost window.
std::vector<Window*>& windowList()
{
    static std::vector<Window*> windows;
    return windows;
}

} // namespace

Window::Window(Rect contentRect)
    : _contentRect(contentRect)
    , _dragImageOverlay(std::make_unique<DragImageOverlay>(*this))
{
    // A new window starts behind all the others until orderFront moves it.
    windowList().push_back(this);
}

Window::~Window()
{
    std::erase(windowList(), this);
    // Others may share ownership of the content view and outlive the window, so its back pointer
    // is cleared here.
    if (_contentView)
        _contentView->setWindow(nullptr);
}

std::vector<Window*> const& Window::orderedWindows()
{
    return windowList();
}

Window* Window::windowAtScreenPoint(Point screenPoint)
{
    // The list runs front to back, so the first match is the one the user sees at that point.
    for (auto* window : windowList()) {
        if (window->isVisible() && window->contentRect().containsPoint(screenPoint))
            return window;
    }
    return nullptr;
}

void Window::orderFront()
{
    auto& windows = windowList();
    // Erasing before inserting keeps each window in the list exactly once.
    std::erase(windows, this);
    windows.insert(windows.begin(), this);
}

Point Window::convertPointToScreen(Point windowPoint) const
{
    return Point {windowPoint.x + _contentRect.minX(), windowPoint.y + _contentRect.minY()};
}

Point Window::convertPointFromScreen(Point screenPoint) const
{
    // With the content area at (100, 50), the screen point (130, 70) becomes (30, 20) in the
    // window.
    return Point {screenPoint.x - _contentRect.minX(), screenPoint.y - _contentRect.minY()};
}

void Window::setHost(std::unique_ptr<WindowHost> host)
{
    _host = std::move(host);
}

void Window::setContentView(std::shared_ptr<View> view)
{
    if (_contentView)
        _contentView->setWindow(nullptr);
    _contentView = std::move(view);
    if (!_contentView)
        return;
    // By now _contentView holds a reference, so the view survives when its former superview lets
    // go of it.
    _contentView->removeFromSuperview();
    _contentView->setFrame(Rect(Point {}, _contentRect.size));
    _contentView->setWindow(this);
    _contentView->setNeedsDisplay();
}

void Window::setContentSize(Size size)
{
    _contentRect.size = size;
    if (_contentView)
        _contentView->setFrameSize(size);
}

void Window::setContentMinSize(Size size)
{
    _contentMinSize = size;
    if (_host)
        _host->contentMinSizeDidChange();
}

void Window::setTitle(std::string title)
{
    _title = std::move(title);
    if (_host)
        _host->titleDidChange();
}

void Window::show()
{
    _visible = true;
    orderFront();
    if (_host)
        _host->show();
}

void Window::close()
{
    // Observers run while isVisible() still answers true and the host has not yet closed.
    NotificationCenter::defaultCenter().postNotification(willCloseNotification, this);
    _visible = false;
    if (_host)
        _host->close();
}

// The current responder is asked first, and its refusal changes nothing. If the new one then
// declines, the old one has already resigned, so the focus falls back to the window and the answer
// is false.
bool Window::makeFirstResponder(Responder* responder)
{
    if (responder == firstResponder())
        return true;
    if (!firstResponder()->resignFirstResponder())
        return false;
    if (responder && responder != this && (!responder->acceptsFirstResponder() || !responder->becomeFirstResponder())) {
        _firstResponder = nullptr;
        return false;
    }
    // The window is stored as nullptr, which firstResponder() turns back into the window.
    _firstResponder = responder == this ? nullptr : responder;
    return true;
}

namespace {

void collectKeyViews(View& view, std::vector<View*>& loop)
{
    // A hidden view takes its whole subtree out of the loop, even subviews that are not hidden
    // themselves.
    if (view.isHidden())
        return;
    if (view.canBecomeKeyView())
        loop.push_back(&view);
    for (auto const& subview : view.subviews())
        collectKeyViews(*subview, loop);
}

} // namespace

std::vector<View*> Window::keyViewLoop() const
{
    std::vector<View*> loop;
    if (_contentView)
        collectKeyViews(*_contentView, loop);
    return loop;
}

void Window::selectKeyView(int step)
{
    auto loop = keyViewLoop();
    if (loop.empty())
        return;
    auto count = static_cast<std::ptrdiff_t>(loop.size());
    // The index equals count when the first responder is not in the loop, or is no view at all and
    // the cast gives nullptr. Otherwise adding count before the modulo keeps a backward step from
    // going negative: with three views, index 0 and step -1 give (0 - 1 + 3) % 3 = 2.
    auto current = std::find(loop.begin(), loop.end(), dynamic_cast<View*>(firstResponder())) - loop.begin();
    // From outside the loop, Tab starts at its beginning and Shift+Tab at its end.
    auto next = current == count ? (step > 0 ? 0 : count - 1) : (current + step + count) % count;
    View* view = loop[static_cast<std::size_t>(next)];
    // In a loop of one view the next view is the current one, and makeFirstResponder would return
    // early without doing anything. Passing the focus to the window first makes the view resign
    // and accept again; if it refuses to resign, it just keeps the focus.
    if (next == current && !makeFirstResponder(this))
        return;
    makeFirstResponder(view);
}

void Window::keyDown(Event const& event)
{
    constexpr uint32_t otherModifiers = ModifierFlag::Command | ModifierFlag::Control | ModifierFlag::Option;
    if (event.keyCode() != KeyCode::Tab || event.hasModifier(otherModifiers)) {
        Responder::keyDown(event);
        return;
    }
    if (event.hasModifier(ModifierFlag::Shift))
        selectPreviousKeyView();
    else
        selectNextKeyView();
}

std::optional<EditCommandState> Window::editCommandState(EditCommand command) const
{
    auto* manager = undoManager();
    if (!manager)
        return std::nullopt;
    if (command == EditCommand::Undo)
        return EditCommandState {manager->canUndo(), manager->undoMenuItemTitle()};
    if (command == EditCommand::Redo)
        return EditCommandState {manager->canRedo(), manager->redoMenuItemTitle()};
    return std::nullopt;
}

void Window::performEditCommand(EditCommand command)
{
    auto* manager = undoManager();
    if (manager && command == EditCommand::Undo && manager->canUndo())
        manager->undo();
    else if (manager && command == EditCommand::Redo && manager->canRedo())
        manager->redo();
}

Responder* Window::nextResponder() const
{
    return _windowController;
}

// Answers nullptr without a controller or without a document, so callers must check.
UndoManager* Window::undoManager() const
{
    auto* document = _windowController ? _windowController->document() : nullptr;
    return document ? &document->undoManager() : nullptr;
}

void Window::postEvent(Event event, bool atStart)
{
    event.setWindow(this);
    if (_host)
        _host->eventPosted(*this, event);
    if (atStart)
        _queue.push_front(std::move(event));
    else
        _queue.push_back(std::move(event));
}

Event Window::nextEventMatchingMask(EventMask mask)
{
    for (;;) {
        // Takes the oldest matching event and leaves the others queued in their order: from a
        // move, a key down and a mouse up, a mask for mouse up takes the third and keeps the first
        // two.
        auto match = std::find_if(_queue.begin(), _queue.end(), [mask](Event const& e) { return e.matches(mask); });
        if (match != _queue.end()) {
            Event event = std::move(*match);
            _queue.erase(match);
            return event;
        }
        // With no host nothing could add an event during the wait, so the loop would spin forever.
        if (!_host)
            throw std::runtime_error(
                "the event queue ran dry while a modal loop waited for " + describeEventMask(mask));
        _host->waitForEvents(*this, mask);
    }
}

void Window::dispatchQueuedEvents()
{
    // The depth is tested before every event, so a call made from inside a modal loop returns
    // without taking events from it.
    while (!_queue.empty() && _modalDepth == 0) {
        Event event = std::move(_queue.front());
        // The event leaves the queue before it is sent, so a handler that dispatches again does
        // not meet it twice.
        _queue.pop_front();
        RunLoop::main().performCycle([&] { sendEvent(event); });
    }
}

void Window::sendEvent(Event const& event)
{
    if (event.isMouseEvent())
        sendMouseEvent(event);
    else if (event.type() == EventType::KeyDown || event.type() == EventType::KeyUp)
        sendKeyEvent(event);
}

void Window::sendMouseEvent(Event const& event)
{
    if (!_contentView)
        return;
    std::shared_ptr<View> target;
    switch (event.type()) {
    case EventType::LeftMouseDragged:
    case EventType::LeftMouseUp:
    case EventType::RightMouseUp:
        // Drags and the release follow the pressed view even when the pointer has left it. If that
        // view is gone, lock() gives nullptr and the hit test below picks a target.
        target = _mouseDownView.lock();
        break;
    default:
        break;
    }
    if (!target) {
        // hitTest expects superview coordinates; the content view sits at the window's origin, so
        // window coordinates serve.
        auto* hit = _contentView->hitTest(event.locationInWindow());
        if (!hit)
            return;
        target = hit->shared_from_this();
    }
    // The view may leave the window while it handles the event; it stays alive until the handler returns.
    switch (event.type()) {
    case EventType::LeftMouseDown:
        // Recorded before the handler runs, so events sent from within mouseDown already find the
        // pressed view. The press is delivered even if the focus change is refused.
        _mouseDownView = target;
        if (target->acceptsFirstResponder())
            makeFirstResponder(target.get());
        target->mouseDown(event);
        break;
    case EventType::LeftMouseDragged:
        target->mouseDragged(event);
        break;
    case EventType::LeftMouseUp:
        _mouseDownView.reset();
        target->mouseUp(event);
        break;
    case EventType::RightMouseDown:
        target->rightMouseDown(event);
        break;
    case EventType::OtherMouseDown:
        target->otherMouseDown(event);
        break;
    case EventType::MouseMoved:
        target->mouseMoved(event);
        break;
    case EventType::ScrollWheel:
        target->scrollWheel(event);
        break;
    default:
        break;
    }
}

void Window::sendKeyEvent(Event const& event)
{
    auto* responder = firstResponder();
    // A view may be removed by its own key handler; this reference keeps it alive until the
    // handler returns.
    std::shared_ptr<View> keepAlive;
    if (auto* view = dynamic_cast<View*>(responder))
        keepAlive = view->shared_from_this();
    if (event.type() == EventType::KeyDown)
        responder->keyDown(event);
    else
        responder->keyUp(event);
}

void Window::startPeriodicEvents(double delay, double period)
{
    if (_host)
        _host->startPeriodicEvents(delay, period);
}

void Window::stopPeriodicEvents()
{
    if (_host)
        _host->stopPeriodicEvents();
}

void Window::setNeedsDisplayInRect(Rect windowRect)
{
    // In a 200 by 100 window, a 100 by 100 rectangle at (150, 50) is cut to 50 by 50.
    Rect visible = windowRect.intersection(Rect(Point {}, _contentRect.size));
    if (visible.isEmpty())
        return;
    for (auto& dirty : _dirtyRects) {
        // An area inside one already pending needs no second call to the host. Rectangles that
        // merely overlap are kept separately, not merged.
        if (dirty.containsRect(visible))
            return;
    }
    _dirtyRects.push_back(visible);
    if (_host)
        _host->invalidate(visible);
}

std::vector<Rect> Window::takeDirtyRects()
{
    return std::exchange(_dirtyRects, {});
}

void Window::invalidateCursorRectsForView(View*)
{
    if (_host)
        _host->cursorRectsDidChange();
}

// Drops the focus without calling resignFirstResponder, so the view cannot refuse, and keys then
// go to the window. _firstResponder is a plain pointer and would otherwise dangle once the view is
// destroyed.
void Window::viewWillLeave(View* view)
{
    auto* first = dynamic_cast<View*>(_firstResponder);
    if (first && first->isDescendantOf(view))
        _firstResponder = nullptr;
}

} // namespace platform
