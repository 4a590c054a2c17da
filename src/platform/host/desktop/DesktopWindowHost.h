#pragma once

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/host/desktop/DevicePixelGrid.h"
#include "platform/host/desktop/HostWindow.h"
#include "platform/view/WindowHost.h"

class QPainter;
class QRegion;

namespace platform {

class EventDelivery;
class MenuBar;

// Shows a framework window as a top-level Qt window: paints its views, feeds it the desktop's input, runs its
// modal waits in nested event loops, generates its periodic events and shows the cursor of its cursor
// rectangles. Owned by the window. Main thread only.
class DesktopWindowHost final : public WindowHost {
public:
    struct Services {
        EventDelivery& delivery;
        // The Quit menu item.
        std::function<void()> terminate;
        // The window has left the screen.
        std::function<void(Window&)> didClose;
    };

    DesktopWindowHost(Window& window, Services services);
    ~DesktopWindowHost() override;
    DesktopWindowHost(DesktopWindowHost const&) = delete;
    DesktopWindowHost& operator=(DesktopWindowHost const&) = delete;

    void invalidate(Rect windowRect) override;
    void waitForEvents(Window& window, EventMask mask) override;
    void eventPosted(Window& window, Event const& event) override;
    void startPeriodicEvents(double delay, double period) override;
    void stopPeriodicEvents() override;
    void show() override;
    void close() override;
    void titleDidChange() override;
    void contentMinSizeDidChange() override;
    void cursorRectsDidChange() override;
    float backingScaleFactor() const override;

    Window& window() const { return _window; }
    bool isVisible() const;
    bool isKey() const;
    // Where the content area is on the screen, in the screen's device pixels, y down.
    QRect contentGeometry() const;
    void setCursor(QCursor const& cursor);

    // From the Qt side of the window.
    void deliver(Event event);
    void paint(QPainter& painter, QRegion const& region);
    void contentDidResize(QSize size);
    void contentDidMove();
    void pointerMoved(Point location);
    void pointerLeft() { _pointerInside = false; }
    void userAskedToClose();
    void activationChanged();

private:
    DevicePixelGrid pixelGrid() const;
    void firePeriodicEvent();
    void updateCursor();

    Window& _window;
    Services _services;
    QPointer<HostWindow> _widget;
    MenuBar* _menuBar;
    QTimer _periodicTimer;
    int _periodMilliseconds = 0;
    Point _pointer;
    bool _pointerInside = false;
    bool _closed = false;
};

} // namespace platform
