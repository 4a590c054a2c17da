#include "platform/host/desktop/DesktopWindowHost.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <cmath>

#include "platform/graphics/ViewRenderer.h"
#include "platform/graphics/qt/GraphicsContextImpl.h"
#include "platform/host/desktop/ContentWidget.h"
#include "platform/host/desktop/EventDelivery.h"
#include "platform/host/desktop/MenuBar.h"
#include "platform/host/desktop/QtConversions.h"
#include "platform/runloop/RunLoop.h"
#include "platform/view/CursorRects.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

namespace platform {

namespace {

int milliseconds(double seconds)
{
    return static_cast<int>(std::lround(std::max(0.0, seconds) * 1000));
}

QRect qtRect(PixelRect rect)
{
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

PixelRect pixelRect(QRect rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// Whole device pixels in the widget's logical coordinates, which the painter takes.
QRectF logicalRectOfPixels(PixelRect pixels, double ratio)
{
    return QRectF(pixels.x / ratio, pixels.y / ratio, pixels.width / ratio, pixels.height / ratio);
}

} // namespace

DesktopWindowHost::DesktopWindowHost(Window& window, Services services)
    : _window(window)
    , _services(std::move(services))
    , _widget(new HostWindow(*this))
    , _menuBar(new MenuBar(window, *_widget, _services.delivery, _services.terminate))
{
    _widget->setWindowTitle(QString::fromStdString(window.title()));
    contentMinSizeDidChange();
    _periodicTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&_periodicTimer, &QTimer::timeout, [this] { firePeriodicEvent(); });
}

DesktopWindowHost::~DesktopWindowHost()
{
    _services.delivery.forget(_window);
    // The Qt window may be in the middle of one of its own handlers: it goes later, with its menu bar.
    if (_widget) {
        _menuBar->detach();
        _widget->detach();
        _widget->hide();
        _widget->deleteLater();
    }
}

DevicePixelGrid DesktopWindowHost::pixelGrid() const
{
    return DevicePixelGrid(_widget->content().devicePixelRatioF(), _window.contentRect().height());
}

void DesktopWindowHost::invalidate(Rect windowRect)
{
    DevicePixelGrid grid = pixelGrid();
    _widget->content().update(qtRect(grid.logicalRectCovering(grid.pixelsCovering(windowRect))));
}

void DesktopWindowHost::waitForEvents(Window& window, EventMask mask)
{
    _services.delivery.waitForEvents(window, mask);
}

void DesktopWindowHost::eventPosted(Window& window, Event const& event)
{
    _services.delivery.wake(window, event);
}

void DesktopWindowHost::startPeriodicEvents(double delay, double period)
{
    _periodMilliseconds = std::max(1, milliseconds(period));
    _periodicTimer.start(milliseconds(delay));
}

void DesktopWindowHost::stopPeriodicEvents()
{
    _periodicTimer.stop();
}

void DesktopWindowHost::firePeriodicEvent()
{
    _periodicTimer.setInterval(_periodMilliseconds);
    deliver(Event::periodic());
}

void DesktopWindowHost::show()
{
    if (_widget->isVisible()) {
        _widget->raise();
        return;
    }
    _closed = false;
    // Sized by hand: Qt would keep a new window within two thirds of the screen.
    Rect content = _window.contentRect();
    QSize contentSize = _widget->content().sizeHint();
    int menuHeight = _widget->alignContentToDevicePixels();
    _widget->resize(contentSize.width(), contentSize.height() + menuHeight);
    // The content rectangle's origin is the bottom left of the content area, y up from the bottom of the screen.
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    int top = screen.bottom() + 1 - static_cast<int>(std::lround(content.maxY())) - menuHeight;
    _widget->move(screen.left() + static_cast<int>(std::lround(content.minX())), std::max(screen.top(), top));
    _widget->show();
    _widget->content().setFocus();
    contentDidMove();
}

void DesktopWindowHost::close()
{
    if (_closed)
        return;
    _closed = true;
    _periodicTimer.stop();
    _widget->hide();
    _services.didClose(_window);
}

void DesktopWindowHost::titleDidChange()
{
    _widget->setWindowTitle(QString::fromStdString(_window.title()));
}

void DesktopWindowHost::contentMinSizeDidChange()
{
    Size size = _window.contentMinSize();
    _widget->content().setMinimumSize(
        static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
}

void DesktopWindowHost::cursorRectsDidChange()
{
    updateCursor();
}

float DesktopWindowHost::backingScaleFactor() const
{
    return static_cast<float>(_widget->devicePixelRatioF());
}

bool DesktopWindowHost::isVisible() const
{
    return _widget->isVisible();
}

bool DesktopWindowHost::isKey() const
{
    return _widget->isActiveWindow();
}

QRect DesktopWindowHost::contentGeometry() const
{
    auto& content = _widget->content();
    double ratio = content.devicePixelRatioF();
    QPoint origin = content.mapToGlobal(QPoint(0, 0));
    return QRect(static_cast<int>(std::lround(origin.x() * ratio)), static_cast<int>(std::lround(origin.y() * ratio)),
        static_cast<int>(std::lround(content.width() * ratio)),
        static_cast<int>(std::lround(content.height() * ratio)));
}

void DesktopWindowHost::setCursor(QCursor const& cursor)
{
    _widget->content().setCursor(cursor);
}

void DesktopWindowHost::deliver(Event event)
{
    event.setTimestamp(RunLoop::main().now());
    _services.delivery.deliver(_window, std::move(event));
}

void DesktopWindowHost::paint(QPainter& painter, QRegion const& region)
{
    // Qt repaints what it was asked to and what the screen lost; the window's own list is done with either way.
    _window.takeDirtyRects();
    DevicePixelGrid grid = pixelGrid();
    QRegion pixels;
    for (QRect const& rect : region)
        pixels += qtRect(grid.pixelsOfLogicalRect(pixelRect(rect)));
    std::vector<Rect> dirtyRects;
    for (QRect const& rect : pixels) {
        // The window's own background shows where no view draws.
        painter.fillRect(logicalRectOfPixels(pixelRect(rect), grid.ratio()), _widget->palette().window());
        dirtyRects.push_back(grid.windowRectOfPixels(pixelRect(rect)));
    }
    GraphicsContext context(std::make_unique<GraphicsContext::Impl>(painter));
    ViewRenderer::drawWindow(_window, context, dirtyRects);
}

void DesktopWindowHost::contentDidResize(QSize size)
{
    Size newSize {static_cast<float>(size.width()), static_cast<float>(size.height())};
    if (newSize != _window.contentRect().size)
        _window.setContentSize(newSize);
    contentDidMove();
}

// Drags find the window under the pointer by where the content areas are on the screen, measured as show() places
// them: y up from the bottom of the screen's available area.
void DesktopWindowHost::contentDidMove()
{
    auto& content = _widget->content();
    QPoint topLeft = content.mapToGlobal(QPoint(0, 0));
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    _window.setContentOrigin(Point {static_cast<float>(topLeft.x() - screen.left()),
        static_cast<float>(screen.bottom() + 1 - topLeft.y() - content.height())});
}

void DesktopWindowHost::pointerMoved(Point location)
{
    _pointer = location;
    _pointerInside = true;
    updateCursor();
}

void DesktopWindowHost::updateCursor()
{
    auto* content = _window.contentView();
    // Not while a button is held: a drag shows the cursors it sets itself.
    if (!content || !_pointerInside || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    Cursor cursor = CursorRects::gather(*content).cursorAtPoint(_pointer).value_or(Cursor::arrowCursor());
    if (cursor != Cursor::currentCursor())
        cursor.set();
}

void DesktopWindowHost::userAskedToClose()
{
    // Not while a modal loop works on the window's views.
    if (!_services.delivery.isWaiting())
        _window.close();
}

void DesktopWindowHost::activationChanged()
{
    if (isKey())
        _window.orderFront();
    _menuBar->refresh();
}

} // namespace platform
