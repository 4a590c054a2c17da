#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "platform/event/Responder.h"
#include "platform/view/WindowHost.h"

namespace platform {

class DragImageOverlay;
class View;
class WindowController;

// A window: a content view, an event queue, a first responder, a link to its document through its controller.
// Main thread only. Without a host a window lives off screen and its modal loops take only queued events.
class Window : public Responder {
public:
    static constexpr char const* willCloseNotification = "NSWindowWillCloseNotification";

    explicit Window(Rect contentRect);
    ~Window() override;
    Window(Window const&) = delete;
    Window& operator=(Window const&) = delete;
    static std::shared_ptr<Window> make(Rect contentRect) { return std::make_shared<Window>(contentRect); }

    void setHost(std::unique_ptr<WindowHost> host);
    WindowHost* host() const { return _host.get(); }

    View* contentView() const { return _contentView.get(); }
    void setContentView(std::shared_ptr<View> view);
    // The content area on the screen (y up from the screen's bottom left); its size is the content view's.
    Rect contentRect() const { return _contentRect; }
    void setContentSize(Size size);
    // Where the host has put the content area.
    void setContentOrigin(Point origin) { _contentRect.origin = origin; }
    Point convertPointToScreen(Point windowPoint) const;
    Point convertPointFromScreen(Point screenPoint) const;
    // The smallest the user can make the content area; zero: no limit.
    Size contentMinSize() const { return _contentMinSize; }
    void setContentMinSize(Size size);
    std::string const& title() const { return _title; }
    void setTitle(std::string title);
    // Puts the window on the screen in front of the others.
    void show();
    void orderFront();
    // Posts willCloseNotification, then takes the window off the screen.
    void close();
    bool isVisible() const { return _visible; }
    // Every window of the application, the frontmost first.
    static std::vector<Window*> const& orderedWindows();
    // The frontmost visible window whose content area holds the point of the screen, or nullptr.
    static Window* windowAtScreenPoint(Point screenPoint);
    // Device pixels per point where the window is shown (1 off screen); pictures cached for it use this resolution.
    float backingScaleFactor() const { return _host ? _host->backingScaleFactor() : 1; }

    Responder* firstResponder() const { return _firstResponder ? _firstResponder : const_cast<Window*>(this); }
    // Asks the current first responder to resign and the new one to accept; nullptr makes the window itself first.
    bool makeFirstResponder(Responder* responder);

    // The views that Tab and Shift+Tab bring the keys to in turn: the visible views that can become key views, in
    // the order of the view tree.
    std::vector<View*> keyViewLoop() const;
    // The key view after (before) the first responder, round the loop; the same one again ends and starts its
    // editing anew.
    void selectNextKeyView() { selectKeyView(1); }
    void selectPreviousKeyView() { selectKeyView(-1); }

    WindowController* windowController() const { return _windowController; }
    void setWindowController(WindowController* controller) { _windowController = controller; }
    Responder* nextResponder() const override;
    UndoManager* undoManager() const override;
    // Tab and Shift+Tab go round the key-view loop.
    void keyDown(Event const& event) override;
    // Undo and Redo with the undo manager.
    std::optional<EditCommandState> editCommandState(EditCommand command) const override;
    void performEditCommand(EditCommand command) override;

    // Appends an event to the queue (the host's input, or a test's script) and wakes a modal loop waiting for it.
    void postEvent(Event event, bool atStart = false);
    std::size_t queuedEventCount() const { return _queue.size(); }
    // Sends every queued event, each in a run-loop cycle of its own; nothing while a modal loop runs (ModalLoop
    // takes the events).
    void dispatchQueuedEvents();
    // Sends one event now: a mouse down to the view under it, drags and ups to that view, keys to the first responder.
    void sendEvent(Event const& event);
    void startPeriodicEvents(double delay, double period);
    void stopPeriodicEvents();
    // Whether a modal loop runs on the window's events.
    bool isTakingEvents() const { return _modalDepth > 0; }

    void setNeedsDisplayInRect(Rect windowRect);
    std::vector<Rect> const& dirtyRects() const { return _dirtyRects; }
    // Hands the dirty region to whoever draws it and forgets it.
    std::vector<Rect> takeDirtyRects();
    // The view's cursor rectangles changed: the host asks every view again (see CursorRects).
    void invalidateCursorRectsForView(View* view);
    // The picture of a drag, drawn above every view.
    DragImageOverlay& dragImageOverlay() const { return *_dragImageOverlay; }

private:
    friend class View;
    friend class ModalLoop;
    Event nextEventMatchingMask(EventMask mask);
    void viewWillLeave(View* view);
    void selectKeyView(int step);
    void sendMouseEvent(Event const& event);
    void sendKeyEvent(Event const& event);

    Rect _contentRect;
    Size _contentMinSize;
    std::string _title;
    std::shared_ptr<View> _contentView;
    std::unique_ptr<WindowHost> _host;
    Responder* _firstResponder = nullptr;
    WindowController* _windowController = nullptr;
    std::weak_ptr<View> _mouseDownView;
    std::deque<Event> _queue;
    std::vector<Rect> _dirtyRects;
    int _modalDepth = 0;
    bool _visible = false;
    std::unique_ptr<DragImageOverlay> _dragImageOverlay;
};

} // namespace platform
