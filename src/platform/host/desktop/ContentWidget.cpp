/*
 * Takes Qt's paint, resize, mouse, wheel and key callbacks for a window's content area and passes
 * them on to its DesktopWindowHost. Input is first converted to window coordinates and the
 * platform's modifier flags, then handed to the host's deliver() as an event. Presses go through
 * one ClickCounter, whose count the releases and drags that follow reuse. The host pointer is null
 * after detach(), so the Qt callbacks check it before using it, and the helpers press() and key()
 * rely on that check.
 */
#include "platform/host/desktop/ContentWidget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>

#include "platform/host/desktop/DesktopWindowHost.h"
#include "platform/host/desktop/QtConversions.h"
#include "platform/host/desktop/WheelScrolling.h"
#include "platform/runloop/RunLoop.h"
#include "platform/view/Window.h"

namespace platform {

namespace {

// Separates keys that only change the modifier state, which key() reports as FlagsChanged, from
// those it delivers as key presses and releases.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

// The flag a modifier key stands for, so that flags-changed events carry the state after the change.
uint32_t modifierFlagOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return ModifierFlag::Shift;
    case Qt::Key_Control:
        // The Control key plays the part of Command here, which leaves Control to the Meta and
        // Super keys below.
        return ModifierFlag::Command;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return ModifierFlag::Option;
    default:
        // Reached for Meta and both Super keys, since key() calls this only for keys that
        // isModifierKey() accepts.
        return ModifierFlag::Control;
    }
}

} // namespace

// Qt gives the double click interval in milliseconds and ClickCounter takes seconds, so 400
// becomes 0.4.
ContentWidget::ContentWidget(DesktopWindowHost& host)
    : _host(&host)
    , _clicks(QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0,
          static_cast<float>(QGuiApplication::styleHints()->mouseDoubleClickDistance()))
{
    // Without tracking, Qt reports moves only while a button is down, and the MouseMoved branch of
    // mouseMoveEvent would not run.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The host paints every pixel it is asked to: the window's background, then the views.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize ContentWidget::sizeHint() const
{
    if (!_host)
        return QWidget::sizeHint();
    Size size = _host->window().contentRect().size;
    // Rounded up so that a fractional size is not cut off: a width of 300.5 asks for 301.
    return QSize(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
}

// Qt measures y down from the top and the window measures it up from the bottom, hence the
// widget's height.
Point ContentWidget::windowPoint(QPointF position) const
{
    return windowPointFromQt(position, static_cast<float>(height()), devicePixelRatioF());
}

void ContentWidget::paintEvent(QPaintEvent* event)
{
    if (!_host)
        return;
    QPainter painter(this);
    _host->paint(painter, event->region());
}

void ContentWidget::resizeEvent(QResizeEvent* event)
{
    if (_host)
        _host->contentDidResize(event->size());
}

void ContentWidget::press(QMouseEvent* event)
{
    // Other buttons return before the counter sees them, so they neither extend nor break a run of
    // clicks.
    EventType type;
    if (event->button() == Qt::LeftButton)
        type = EventType::LeftMouseDown;
    else if (event->button() == Qt::RightButton)
        type = EventType::RightMouseDown;
    else if (event->button() == Qt::MiddleButton)
        type = EventType::OtherMouseDown;
    else
        return;
    Point location = windowPoint(event->position());
    int clickCount = _clicks.press(static_cast<int>(event->button()), location, RunLoop::main().now());
    _host->deliver(Event::mouse(type, location, modifierFlagsFromQt(event->modifiers()), clickCount));
}

void ContentWidget::mousePressEvent(QMouseEvent* event)
{
    if (_host)
        press(event);
}

// Qt turns the second press of a double click into this event; we count clicks ourselves.
void ContentWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (_host)
        press(event);
}

void ContentWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_host)
        return;
    EventType type;
    if (event->button() == Qt::LeftButton)
        type = EventType::LeftMouseUp;
    else if (event->button() == Qt::RightButton)
        type = EventType::RightMouseUp;
    else
        return;
    _host->deliver(Event::mouse(
        type, windowPoint(event->position()), modifierFlagsFromQt(event->modifiers()), _clicks.clickCount()));
}

void ContentWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!_host)
        return;
    Point location = windowPoint(event->position());
    uint32_t flags = modifierFlagsFromQt(event->modifiers());
    // A move event has no button of its own, so the held buttons decide. With left and right both
    // down, it is a left drag.
    if (event->buttons() & Qt::LeftButton) {
        _host->deliver(Event::mouse(EventType::LeftMouseDragged, location, flags, _clicks.clickCount()));
    } else if (event->buttons() & Qt::RightButton) {
        _host->deliver(Event::mouse(EventType::RightMouseDragged, location, flags, _clicks.clickCount()));
    } else {
        _host->pointerMoved(location);
        _host->deliver(Event::mouse(EventType::MouseMoved, location, flags, 0));
    }
}

void ContentWidget::wheelEvent(QWheelEvent* event)
{
    if (!_host)
        return;
    // Qt gives angleDelta in eighths of a degree, while pixelDelta is null on devices without
    // pixel precision. Both are passed on.
    auto point = [](QPoint p) { return Point {static_cast<float>(p.x()), static_cast<float>(p.y())}; };
    _host->deliver(scrollWheelEventFromDeltas(windowPoint(event->position()), point(event->angleDelta()),
        point(event->pixelDelta()), QApplication::wheelScrollLines(), modifierFlagsFromQt(event->modifiers())));
}

void ContentWidget::key(QKeyEvent* event, bool pressed)
{
    uint32_t flags = modifierFlagsFromQt(event->modifiers());
    if (isModifierKey(event->key())) {
        uint32_t flag = modifierFlagOfKey(event->key());
        // The key's own flag is forced on or off whatever Qt reported, and the other modifiers are
        // kept: releasing Shift while Alt is held leaves just Option.
        flags = pressed ? (flags | flag) : (flags & ~flag);
        _host->deliver(Event::key(EventType::FlagsChanged, {}, 0, flags));
        // Leaving before the reset below means that pressing Shift between two clicks does not
        // break up a double click.
        return;
    }
    // A held key repeats as presses only, as the views expect.
    if (!pressed && event->isAutoRepeat())
        return;
    // After any other key, the next mouse press counts as 1 again, however soon it comes.
    _clicks.reset();
    _host->deliver(keyEventFromQt(pressed ? EventType::KeyDown : EventType::KeyUp, event->key(),
        static_cast<uint32_t>(event->modifiers().toInt()), event->text().toStdString()));
}

void ContentWidget::keyPressEvent(QKeyEvent* event)
{
    if (_host)
        key(event, true);
}

void ContentWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (_host)
        key(event, false);
}

void ContentWidget::leaveEvent(QEvent*)
{
    if (_host)
        _host->pointerLeft();
}

} // namespace platform
