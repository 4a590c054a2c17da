#pragma once

#include <QWidget>

#include "platform/host/desktop/ClickCounter.h"

namespace platform {

class DesktopWindowHost;

// The content area of a desktop window: paints the window's views and turns Qt's input into our events.
// Main thread only.
class ContentWidget final : public QWidget {
public:
    explicit ContentWidget(DesktopWindowHost& host);

    // The host is going away; the widget follows with deleteLater and does nothing until then.
    void detach() { _host = nullptr; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Tab is a key like any other for the views.
    bool focusNextPrevChild(bool) override { return false; }

private:
    Point windowPoint(QPointF position) const;
    void press(QMouseEvent* event);
    void key(QKeyEvent* event, bool pressed);

    DesktopWindowHost* _host;
    ClickCounter _clicks;
};

} // namespace platform
