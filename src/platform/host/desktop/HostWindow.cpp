#include "platform/host/desktop/HostWindow.h"

#include <QCloseEvent>
#include <QMoveEvent>

#include "platform/host/desktop/ContentWidget.h"
#include "platform/host/desktop/DesktopWindowHost.h"

namespace platform {

HostWindow::HostWindow(DesktopWindowHost& host)
    : _host(&host)
    , _content(new ContentWidget(host))
{
    setCentralWidget(_content);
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
