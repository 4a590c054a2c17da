#pragma once

#include <memory>

#include "blocks/BTBlock.h"
#include "platform/geometry/Geometry.h"

namespace platform {
class Event;
class Window;
} // namespace platform

class BTBlockContainer;
class BTSelectionRectangle;

// One rubber-band drag on a container's panel, from the press to the release: the band spans the press and the
// pointer, the selection follows the band, and a container in a scroll view scrolls, band and all, while the
// pointer rests near an edge. Shift or Command (Ctrl) extend the selection, Shift alone on a canvas whose blocks
// stand in a row also fills the gap; a press without a drag deselects the container. Main thread only.
class BTSelectionRectangleDrag {
public:
    static constexpr double periodicInterval = 1.0 / 60.0;

    // The container must be in a window.
    BTSelectionRectangleDrag(BTBlockContainer& container, platform::Event const& mouseDown);
    ~BTSelectionRectangleDrag();
    BTSelectionRectangleDrag(BTSelectionRectangleDrag const&) = delete;
    BTSelectionRectangleDrag& operator=(BTSelectionRectangleDrag const&) = delete;

    // Begins the selection and tracks the mouse until the button is released.
    void exec();

private:
    void beginSelection();
    void track(platform::Point point);
    void setPeriodicEvents(bool running);

    std::shared_ptr<BTBlockContainer> _container;
    platform::Window& _window;
    platform::Point _start;
    uint32_t _flags;
    BlockList _initialSelection;
    bool _continuous = false;
    std::shared_ptr<BTSelectionRectangle> _band;
    bool _dragged = false;
    // In window coordinates: the container is asked again where it lies after it has scrolled.
    platform::Point _lastDragLocation;
    bool _periodic = false;
};
