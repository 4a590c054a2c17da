/*
 * Runs a rubber-band selection as a nested event loop: exec settles the starting selection, then
 * pulls events until the button is released. Each drag event, and each periodic one after it,
 * leads to a track call, which works out the selection afresh from the initial one and the band's
 * present extent. When track scrolls the container it turns periodic events on, and these call
 * track again with the last pointer location.
 */
#include "containers/BTSelectionRectangleDrag.h"

#include <cmath>

#include "containers/BTBlockContainer.h"
#include "containers/BTDocumentSelection.h"
#include "containers/BTSelectionRectangle.h"
#include "platform/event/ModalLoop.h"
#include "platform/view/Window.h"

using platform::Event;
using platform::EventType;
using platform::Point;
using platform::Rect;
namespace ModifierFlag = platform::ModifierFlag;

namespace {

constexpr uint32_t deviceIndependentFlags = 0xFFFF0000;

bool extends(uint32_t flags)
{
    bool held = (flags & (ModifierFlag::Command | ModifierFlag::Shift)) != 0;
    // Option or Control cancels the extension: Shift with Option begins a new selection.
    return held && (flags & (ModifierFlag::Option | ModifierFlag::Control)) == 0;
}

// Shift and nothing else: Caps Lock or any other modifier spoils it.
bool fillsGap(uint32_t flags)
{
    // The low 16 bits are masked off first, since any bit set there would defeat the exact
    // comparison.
    return (flags & deviceIndependentFlags) == ModifierFlag::Shift;
}

Rect spanning(Point a, Point b)
{
    // A press at (50, 80) dragged to (20, 100) gives origin (20, 80) and size 30 by 20.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

} // namespace

// The start is kept in container coordinates, so it stays with the content when the container
// scrolls.
BTSelectionRectangleDrag::BTSelectionRectangleDrag(BTBlockContainer& container, Event const& mouseDown)
    : _container(container.sharedContainer())
    , _window(*container.window())
    , _start(container.convertPointFromView(mouseDown.locationInWindow(), nullptr))
    , _flags(mouseDown.modifierFlags())
{
}

BTSelectionRectangleDrag::~BTSelectionRectangleDrag()
{
    if (_band)
        _band->removeFromSuperview();
    // The release may come while scrolling still has periodic events running.
    setPeriodicEvents(false);
    _container->setNeedsDisplay();
}

// A new selection begins with nothing selected in the whole document; an extended one with the container's.
void BTSelectionRectangleDrag::beginSelection()
{
    _continuous = fillsGap(_flags) && _container->allowsContinuousSelection();
    if (extends(_flags)) {
        _initialSelection = _container->selectedBlocks();
    } else if (auto* selection = BTDocumentSelection::of(*_container)) {
        selection->setAllBlocksSelected(false);
    }
}

void BTSelectionRectangleDrag::exec()
{
    beginSelection();
    platform::ModalLoop loop(_window);
    constexpr auto mask = platform::leftMouseUpMask | platform::leftMouseDraggedMask | platform::periodicMask;
    // The release itself is not tracked; the selection stays as the last tracked event left it.
    for (Event event = loop.nextEventMatchingMask(mask); event.type() != EventType::LeftMouseUp;
         event = loop.nextEventMatchingMask(mask)) {
        if (event.type() == EventType::LeftMouseDragged) {
            _dragged = true;
            _lastDragLocation = event.locationInWindow();
        }
        // A periodic event left from before the first drag has no place to track.
        if (_dragged)
            track(_container->convertPointFromView(_lastDragLocation, nullptr));
    }
    // A mere click clears the container's selection even with Shift or Command held.
    if (!_dragged)
        _container->setAllBlocksSelected(false);
}

void BTSelectionRectangleDrag::track(Point point)
{
    if (!_band) {
        _band = BTSelectionRectangle::make();
        _container->addSubview(_band);
    }
    Rect rect = spanning(_start, point);
    _band->setFrame(rect);
    _container->extendSelection(_initialSelection, _container->blocksInRect(rect), _continuous);
    // Once the container can scroll no further this answers false, which stops the periodic
    // events.
    setPeriodicEvents(_container->scrollIfNeeded(point));
    _container->setNeedsDisplay();
}

// While the pointer rests near an edge, periodic events keep the container scrolling.
void BTSelectionRectangleDrag::setPeriodicEvents(bool running)
{
    if (running == _periodic)
        return;
    _periodic = running;
    if (running)
        _window.startPeriodicEvents(0, periodicInterval);
    else
        _window.stopPeriodicEvents();
}
