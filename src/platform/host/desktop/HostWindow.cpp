/*
 * Passes the Qt window's close, activation and move events on to the framework's host. Qt can
 * still deliver events between detach() and the window's deferred deletion, so each handler checks
 * _host first. The content widget is detached together with the window.
 */
#include "platform/host/desktop/HostWindow.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QMoveEvent>
#include <cmath>

#include "platform/host/desktop/ContentWidget.h"
#include "platform/host/desktop/DesktopWindowHost.h"

namespace platform {

HostWindow::HostWindow(DesktopWindowHost& host)
    : _host(&host)
    , _content(new ContentWidget(host))
{
    setCentralWidget(_content);
}

int HostWindow::alignContentToDevicePixels()
{
    QMenuBar* bar = menuBar();
    // setFixedHeight below sets both limits, so those of an earlier call are lifted first; if no
    // height fits, the bar is left unfixed.
    bar->setMinimumHeight(0);
    bar->setMaximumHeight(QWIDGETSIZE_MAX);
    int natural = bar->sizeHint().height();
    double ratio = devicePixelRatioF();
    // Every ratio with a denominator up to 8 (1.25, 1.5, 1.75 …) finds a whole number of pixels within 8 points.
    for (int height = natural; height <= natural + 8; ++height) {
        // With a ratio of 1.5 and a natural height of 21, 21 gives 31.5 pixels and fails; 22 gives
        // 33 and is taken.
        double pixels = height * ratio;
        if (std::abs(pixels - std::round(pixels)) < 1e-6) {
            bar->setFixedHeight(height);
            return height;
        }
    }
    return natural;
}

void HostWindow::detach()
{
    _host = nullptr;
    _content->detach();
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    // The framework window decides, and closes itself (or doesn't).
    event->ignore();
    if (_host)
        _host->userAskedToClose();
}

void HostWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (_host && event->type() == QEvent::ActivationChange)
        _host->activationChanged();
}

void HostWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (_host)
        _host->contentDidMove();
}

} // namespace platform
