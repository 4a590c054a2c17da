#pragma once

#include <QMainWindow>

namespace platform {

class ContentWidget;
class DesktopWindowHost;

// The top-level Qt window of a framework window: its menu bar above, the content area below.
// Main thread only.
class HostWindow final : public QMainWindow {
public:
    explicit HostWindow(DesktopWindowHost& host);

    ContentWidget& content() const { return *_content; }
    // Gives the menu bar a height that puts the content area's top on a device pixel, so that the views are drawn
    // on the same pixel grid as off screen; answers that height.
    int alignContentToDevicePixels();
    // The host is going away; the window follows with deleteLater and does nothing until then.
    void detach();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    DesktopWindowHost* _host;
    ContentWidget* _content;
};

} // namespace platform
