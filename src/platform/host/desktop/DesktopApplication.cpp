/*
 * Starts Qt once a display is known to be usable, then keeps the windows it shows and decides when
 * the event loop ends. addWindow() gives a window its DesktopWindowHost and puts it in the open
 * list. When it closes, it moves to the closed list and is released once EventDelivery is idle; if
 * no open window remains then, the loop quits. terminate() takes the same route by closing every
 * window. The QApplication lives in Impl, so what needs Qt must be gone before Impl's members are
 * destroyed.
 */
#include "platform/host/desktop/DesktopApplication.h"

#include <QApplication>
#include <QIcon>
#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/host/RuntimeFolder.h"
#include "platform/host/desktop/DesktopRunLoopHost.h"
#include "platform/host/desktop/DesktopWindowHost.h"
#include "platform/host/desktop/DisplayCheck.h"
#include "platform/host/desktop/EventDelivery.h"
#include "platform/host/desktop/QtClipboardBackend.h"
#include "platform/host/desktop/QtConversions.h"
#include "platform/host/desktop/QtPanelBackends.h"
#include "platform/resources/ImageResources.h"
#include "platform/view/Cursor.h"
#include "platform/view/CursorHost.h"
#include "platform/view/Window.h"

namespace platform {

namespace {
// Set as the constructor's last step and cleared before Impl is torn down, so shared() gives
// nullptr during a failed start and during destruction.
DesktopApplication* sharedApplication = nullptr;

// Every window the application shows has its host.
DesktopWindowHost& desktopHost(Window const& window)
{
    // The cast below relies on addWindow() having installed a DesktopWindowHost; the assert checks
    // only that there is a host.
    assert(window.host() && "a window the desktop application shows");
    return static_cast<DesktopWindowHost&>(*window.host());
}
} // namespace

struct DesktopApplication::Impl final : CursorHost {
    // First, so that it goes last.
    QApplication application;
    DesktopRunLoopHost runLoopHost;
    EventDelivery delivery;
    QtPanelBackends panels;
    std::vector<std::shared_ptr<Window>> windows;
    // Closed, and released once no handler of theirs can be running.
    std::vector<std::shared_ptr<Window>> closedWindows;

    Impl(int& argc, char** argv)
        : application(argc, argv)
    {
        QApplication::setApplicationName("Brim Tone");
        // The desktop matches the windows with brimtone.desktop, and shows our icon until it does.
        QGuiApplication::setDesktopFileName("brimtone");
        if (auto icon = ImageResources::pathForImageResource("brimtone"))
            QApplication::setWindowIcon(QIcon(QString::fromStdString(*icon)));
        // releaseClosedWindows() decides when to quit, after the closed windows are let go. Qt's
        // own rule would end the loop without waiting for that.
        QApplication::setQuitOnLastWindowClosed(false);
        Cursor::setHost(this);
        QtClipboardBackend::install();
    }

    ~Impl() override
    {
        // The clipboard backend and cursor host are withdrawn first, so that nothing calls into
        // this object while it is being dismantled.
        QtClipboardBackend::uninstall();
        Cursor::setHost(nullptr);
        // Windows that others still hold live on off screen.
        for (auto const* list : {&windows, &closedWindows}) {
            for (auto const& window : *list)
                window->setHost(nullptr);
        }
        windows.clear();
        closedWindows.clear();
        // Widgets scheduled with deleteLater() normally wait for the event loop, which no longer
        // runs here. This deletes them while the QApplication still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cursorDidChange(Cursor const& cursor) override
    {
        QCursor shown = qtCursor(cursor);
        for (auto const& window : windows)
            desktopHost(*window).setCursor(shown);
    }

    void windowDidClose(Window& window)
    {
        auto found = std::find_if(windows.begin(), windows.end(), [&](auto const& w) { return w.get() == &window; });
        // A window that is not in the open list is ignored, so a second report of the same close
        // does nothing.
        if (found == windows.end())
            return;
        // Moving the pointer instead of dropping it keeps the window alive while the call that
        // reported its close unwinds.
        closedWindows.push_back(std::move(*found));
        windows.erase(found);
        delivery.whenIdle([this] { releaseClosedWindows(); });
    }

    // With two windows open, closing the first only releases it; closing the second finds the open
    // list empty and quits.
    void releaseClosedWindows()
    {
        closedWindows.clear();
        if (windows.empty())
            QCoreApplication::quit();
    }
};

DesktopApplication::DesktopApplication(int& argc, char** argv)
{
    assert(!sharedApplication && "one desktop application at a time");
    // Qt aborts the process when it cannot start a windowing platform; say why instead.
    DisplayCheck check;
    if (auto problem = check.problem(DisplayCheck::Settings::fromEnvironment()))
        throw std::runtime_error(*problem);
    // Has to come before Impl creates the QApplication, as Qt looks for XDG_RUNTIME_DIR when it
    // starts.
    ensureRuntimeFolder();
    // Qt connects while the check still holds its connection.
    _impl = std::make_unique<Impl>(argc, argv);
    sharedApplication = this;
}

DesktopApplication::~DesktopApplication()
{
    sharedApplication = nullptr;
}

DesktopApplication* DesktopApplication::shared()
{
    return sharedApplication;
}

void DesktopApplication::addWindow(std::shared_ptr<Window> window)
{
    auto* impl = _impl.get();
    // The callbacks hold plain pointers to this object and its Impl, so a host must not outlive
    // them; ~Impl takes the hosts off windows that others still hold.
    DesktopWindowHost::Services services {
        impl->delivery,
        [this] { terminate(); },
        [impl](Window& closed) { impl->windowDidClose(closed); },
    };
    window->setHost(std::make_unique<DesktopWindowHost>(*window, std::move(services)));
    impl->windows.push_back(std::move(window));
}

std::vector<Window*> DesktopApplication::windows() const
{
    std::vector<Window*> open;
    for (auto const& window : _impl->windows)
        open.push_back(window.get());
    return open;
}

Window* DesktopApplication::keyWindow() const
{
    for (auto const& window : _impl->windows) {
        if (desktopHost(*window).isKey())
            return window.get();
    }
    return nullptr;
}

Rect DesktopApplication::screenGeometryOfContent(Window const& window) const
{
    QRect geometry = desktopHost(window).contentGeometry();
    return Rect(static_cast<float>(geometry.x()), static_cast<float>(geometry.y()),
        static_cast<float>(geometry.width()), static_cast<float>(geometry.height()));
}

int DesktopApplication::run()
{
    // With no window there is no close that could lead to quit(), and exec() might never return.
    if (_impl->windows.empty())
        return 0;
    return QApplication::exec();
}

void DesktopApplication::terminate()
{
    auto* impl = _impl.get();
    // Closing and quitting wait for a modal loop to finish; its views are still at work.
    impl->delivery.whenIdle([impl] {
        // Iterates over a copy, because closing a window can call windowDidClose(), which erases
        // from the list.
        auto windows = impl->windows;
        for (auto const& window : windows)
            window->close();
        // Covers the case of no open windows, where no close would schedule the release that
        // quits.
        impl->delivery.whenIdle([impl] { impl->releaseClosedWindows(); });
    });
}

} // namespace platform
