#include "platform/drag/DragSession.h"

#include <algorithm>

#include "platform/drag/DragImageOverlay.h"
#include "platform/drag/DraggingDestination.h"
#include "platform/drag/DraggingInfo.h"
#include "platform/drag/DraggingSource.h"
#include "platform/event/ModalLoop.h"
#include "platform/graphics/Image.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

namespace platform {

namespace {

DragSession* activeSession = nullptr;

constexpr EventMask dragEventMask
    = leftMouseDraggedMask | leftMouseUpMask | periodicMask | flagsChangedMask | keyDownMask | applicationDefinedMask;

// Windows may go away while a destination runs; a pointer kept across a callout is checked against the list.
bool exists(Window const* window)
{
    auto const& windows = Window::orderedWindows();
    return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

Point offsetBy(Point point, Point offset)
{
    return Point {point.x + offset.x, point.y + offset.y};
}

// The nearest view at or above the one hit that takes drops of the type from the source. Hidden views, and the
// parts of views that their ancestors clip away, are never hit.
View* destinationAt(Window& window, Point windowPoint, std::string const& type, DraggingSource const& source)
{
    auto* content = window.contentView();
    for (auto* view = content ? content->hitTest(windowPoint) : nullptr; view; view = view->superview()) {
        auto* destination = dynamic_cast<DraggingDestination*>(view);
        if (view->isRegisteredForDraggedType(type) && destination && destination->takesDragsFromSource(source))
            return view;
    }
    return nullptr;
}

DraggingDestination& destinationOf(View& view)
{
    return dynamic_cast<DraggingDestination&>(view);
}

} // namespace

DragSession::DragSession(View& sourceView, DraggingSource& source, std::shared_ptr<Image> image, Point imageOrigin,
    Event const& event, std::string pasteboardType, SlideBack slideBack)
    : _sourceView(sourceView.shared_from_this())
    , _source(source)
    , _image(std::move(image))
    , _type(std::move(pasteboardType))
    , _slideBack(slideBack)
    , _sourceWindow(sourceView.window())
    , _modifiers(event.modifierFlags())
{
    if (!_sourceWindow)
        return;
    _pointer = _sourceWindow->convertPointToScreen(event.locationInWindow());
    _startImageOrigin = _sourceWindow->convertPointToScreen(imageOrigin);
    _grabOffset = Point {_startImageOrigin.x - _pointer.x, _startImageOrigin.y - _pointer.y};
}

DragSession::~DragSession()
{
    if (activeSession == this)
        activeSession = nullptr;
}

bool DragSession::isDragging()
{
    return activeSession != nullptr;
}

DragOutcome DragSession::exec()
{
    if (activeSession || !_sourceWindow || !_image)
        return DragOutcome::Refused;
    activeSession = this;
    // Whichever window closes, the drag does not outlive it: it ends as if nothing had taken it.
    _windowCloseObservation = NotificationCenter::defaultCenter().addObserver(
        Window::willCloseNotification, nullptr, [this](Notification const&) {
            _callOff = true;
            if (exists(_sourceWindow))
                _sourceWindow->postEvent(Event::applicationDefined());
        });
    ModalLoop loop(*_sourceWindow);
    track();
    restartPeriodicEvents();
    DragOutcome outcome = DragOutcome::Cancelled;
    while (isRunning()) {
        Event event = loop.nextEventMatchingMask(dragEventMask);
        if (event.type() == EventType::LeftMouseUp && !_callOff) {
            pointerMoved(event);
            outcome = release();
            break;
        }
        handle(event);
    }
    if (outcome == DragOutcome::Cancelled)
        refuse();
    end();
    return outcome;
}

bool DragSession::isRunning() const
{
    return !_callOff && exists(_sourceWindow);
}

void DragSession::handle(Event const& event)
{
    switch (event.type()) {
    case EventType::LeftMouseDragged:
        pointerMoved(event);
        track();
        break;
    case EventType::FlagsChanged:
        _modifiers = event.modifierFlags();
        track();
        break;
    case EventType::Periodic:
        if (auto view = _destination.lock(); view && destinationOf(*view).wantsPeriodicDraggingUpdates())
            track();
        break;
    case EventType::KeyDown:
        if (event.keyCode() == KeyCode::Escape)
            _callOff = true;
        break;
    default:
        break;
    }
}

void DragSession::pointerMoved(Event const& event)
{
    _pointer = _sourceWindow->convertPointToScreen(event.locationInWindow());
    _modifiers = event.modifierFlags();
    restartPeriodicEvents();
}

// Periodic events come only while the pointer rests: each move starts the wait for the next one again.
void DragSession::restartPeriodicEvents()
{
    if (exists(_sourceWindow))
        _sourceWindow->startPeriodicEvents(periodicUpdateInterval, periodicUpdateInterval);
}

// Finds the destination under the pointer and tells it, and the one the pointer left, what passes.
void DragSession::track()
{
    Window* window = Window::windowAtScreenPoint(_pointer);
    showImageIn(window);
    View* found = window ? destinationAt(*window, window->convertPointFromScreen(_pointer), _type, _source) : nullptr;
    auto current = _destination.lock();
    if (current && current.get() == found) {
        auto info = infoFor(*current);
        _destinationOperation = destinationOf(*current).draggingUpdated(info) & info.draggingSourceOperationMask();
        return;
    }
    // The callouts may change the views; the one found is held, and entered only while it is still shown.
    auto target = found ? found->shared_from_this() : nullptr;
    exitDestination();
    if (target && target->window() == window && exists(window) && !_callOff)
        enter(std::move(target));
}

void DragSession::enter(std::shared_ptr<View> view)
{
    _destination = view;
    auto info = infoFor(*view);
    // An answer outside what is offered is no operation.
    _destinationOperation = destinationOf(*view).draggingEntered(info) & info.draggingSourceOperationMask();
}

void DragSession::exitDestination()
{
    auto view = _destination.lock();
    _destination.reset();
    _destinationOperation = DragOperation::None;
    if (view)
        destinationOf(*view).draggingExited(infoFor(*view));
}

// Outside every window the picture shows nowhere.
void DragSession::showImageIn(Window* window)
{
    if (_imageWindow != window && exists(_imageWindow))
        _imageWindow->dragImageOverlay().hide();
    _imageWindow = window;
    if (window)
        window->dragImageOverlay().show(_image, imageRectIn(*window, imageOrigin()));
}

DragOutcome DragSession::release()
{
    track();
    auto view = _destination.lock();
    if (!view || _destinationOperation == DragOperation::None || _callOff)
        return refuse();
    return drop(*view, destinationOf(*view));
}

DragOutcome DragSession::drop(View& view, DraggingDestination& destination)
{
    // Dropped or not, the destination is done with the drag.
    _destination.reset();
    auto alive = view.weak_from_this();
    if (!destination.prepareForDragOperation(infoFor(view)) || alive.expired())
        return refuse();
    if (!destination.performDragOperation(infoFor(view)) || alive.expired())
        return refuse();
    _operation = _destinationOperation;
    destination.concludeDragOperation(infoFor(view));
    showImageIn(nullptr);
    return DragOutcome::Dropped;
}

DragOutcome DragSession::refuse()
{
    exitDestination();
    showImageIn(nullptr);
    if (_slideBack == SlideBack::Yes)
        slideBack();
    return DragOutcome::Refused;
}

// The picture glides back in the window where the drag began, from where the pointer left it.
void DragSession::slideBack()
{
    if (!exists(_sourceWindow) || !_sourceWindow->isVisible())
        return;
    auto& overlay = _sourceWindow->dragImageOverlay();
    overlay.show(_image, imageRectIn(*_sourceWindow, imageOrigin()));
    overlay.slideTo(imageRectIn(*_sourceWindow, _startImageOrigin), slideBackDuration);
}

void DragSession::end()
{
    _windowCloseObservation = {};
    if (exists(_sourceWindow))
        _sourceWindow->stopPeriodicEvents();
    activeSession = nullptr;
    _source.draggedImage(*_image, imageOrigin(), _operation);
}

// A destination that has left its window meanwhile gets the pointer in screen coordinates.
DraggingInfo DragSession::infoFor(View const& view) const
{
    Point location = view.window() ? view.window()->convertPointFromScreen(_pointer) : _pointer;
    DragOperationMask offered = _source.draggingSourceOperationMaskForLocal(true);
    if (!_source.ignoreModifierKeysWhileDragging())
        offered = narrowedByModifiers(offered, _modifiers);
    return DraggingInfo(_source, location, offered, _type);
}

Rect DragSession::imageRectIn(Window const& window, Point origin) const
{
    return Rect(window.convertPointFromScreen(origin), _image->size());
}

Point DragSession::imageOrigin() const
{
    return offsetBy(_pointer, _grabOffset);
}

} // namespace platform
