#pragma once

#include <memory>
#include <vector>

#include "platform/geometry/Geometry.h"

namespace platform {

class Window;

// The application on the desktop (Qt Widgets): real top-level windows with menu bars, the main run loop inside
// Qt's event loop, the cursor. At most one exists, on the main thread; it outlives the windows it shows.
class DesktopApplication {
public:
    // Throws std::runtime_error, with the reason in one line, when no windowing platform can start.
    DesktopApplication(int& argc, char** argv);
    ~DesktopApplication();
    DesktopApplication(DesktopApplication const&) = delete;
    DesktopApplication& operator=(DesktopApplication const&) = delete;
    // The application, or nullptr when there is none.
    static DesktopApplication* shared();

    // Gives the window a top-level window on the desktop; the application keeps it until it closes.
    void addWindow(std::shared_ptr<Window> window);
    // The windows not yet closed, in the order they were added.
    std::vector<Window*> windows() const;
    // The window that takes the keyboard, or nullptr.
    Window* keyWindow() const;
    // Where a shown window's content area is: the screen's pixels, y down from the screen's top left.
    Rect screenGeometryOfContent(Window const& window) const;

    // Runs until terminate() or until the last window has closed; answers the exit status (0).
    int run();
    // Closes every window and leaves run(); a modal loop in progress is let finish first.
    void terminate();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace platform
