#pragma once

#include <functional>
#include <memory>

#include "platform/geometry/Geometry.h"

#include "platform/document/Document.h"
#include "platform/document/WindowController.h"

namespace platform {
class View;
class Window;
} // namespace platform

namespace app {

class DemoShapeView;
class DemoTrackingView;

// The demo window: drawn cards in a scroll view, a handle that follows the mouse on a pad, a slider, a text field
// that captions the first card, and a button that puts everything back. The same window on the desktop and off
// screen. Main thread only.
class DemoWindow {
public:
    static constexpr platform::Size contentSize {600, 400};

    DemoWindow();

    std::shared_ptr<platform::Window> const& window() const { return _window; }
    DemoTrackingView& tracker() const { return *_tracker; }
    platform::UndoManager& undoManager() { return _document.undoManager(); }

    // Called when the user has moved the handle or the slider.
    void setDidChange(std::function<void()> didChange) { _didChange = std::move(didChange); }

private:
    std::shared_ptr<platform::View> makeCards();
    void changed();

    // The demo's undo manager: the handle's moves are undoable.
    platform::Document _document;
    std::shared_ptr<platform::Window> _window;
    platform::WindowController _controller;
    std::shared_ptr<DemoTrackingView> _tracker;
    std::shared_ptr<DemoShapeView> _firstCard;
    std::function<void()> _didChange;
};

} // namespace app
