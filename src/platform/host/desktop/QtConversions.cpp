#include "platform/host/desktop/QtConversions.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "platform/event/Event.h"

namespace platform {

uint32_t modifierFlagsFromQt(Qt::KeyboardModifiers modifiers)
{
    uint32_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= ModifierFlag::Shift;
    if (modifiers & Qt::ControlModifier)
        flags |= ModifierFlag::Command;
    if (modifiers & Qt::AltModifier)
        flags |= ModifierFlag::Option;
    if (modifiers & Qt::MetaModifier)
        flags |= ModifierFlag::Control;
    return flags;
}

Point windowPointFromQt(QPointF widgetPoint, float contentHeight, double devicePixelRatio)
{
    double pixel = 1.0 / devicePixelRatio;
    // The small bias keeps a position on a pixel edge from rounding into the pixel before it.
    double x = (std::floor(widgetPoint.x() * devicePixelRatio + 1e-6) + 0.5) * pixel;
    double y = (std::floor(widgetPoint.y() * devicePixelRatio + 1e-6) + 0.5) * pixel;
    return Point {static_cast<float>(x), static_cast<float>(contentHeight - y)};
}

uint16_t keyCodeFromQt(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
        return KeyCode::Delete;
    case Qt::Key_Delete:
        return KeyCode::ForwardDelete;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyCode::Return;
    case Qt::Key_Escape:
        return KeyCode::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return KeyCode::Tab;
    case Qt::Key_Left:
        return KeyCode::LeftArrow;
    case Qt::Key_Right:
        return KeyCode::RightArrow;
    case Qt::Key_Down:
        return KeyCode::DownArrow;
    case Qt::Key_Up:
        return KeyCode::UpArrow;
    default:
        return 0;
    }
}

namespace {

// The classic characters of the keys that type no text of their own.
char32_t functionKeyCharacter(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
        return 0x7F;
    case Qt::Key_Delete:
        return 0xF728;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return U'\r';
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Tab:
        return U'\t';
    case Qt::Key_Backtab:
        return 0x19;
    case Qt::Key_Up:
        return 0xF700;
    case Qt::Key_Down:
        return 0xF701;
    case Qt::Key_Left:
        return 0xF702;
    case Qt::Key_Right:
        return 0xF703;
    case Qt::Key_Home:
        return 0xF729;
    case Qt::Key_End:
        return 0xF72B;
    case Qt::Key_PageUp:
        return 0xF72C;
    case Qt::Key_PageDown:
        return 0xF72D;
    default:
        return 0;
    }
}

bool isControlCharacter(QString const& text)
{
    return text.size() == 1 && (text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F);
}

} // namespace

std::string charactersFromQt(QKeyEvent const& event)
{
    if (char32_t function = functionKeyCharacter(event.key()))
        return QString::fromUcs4(&function, 1).toStdString();
    QString text = event.text();
    // Ctrl+A types U+0001; the program wants to see the "a" that Command+A stands for.
    bool letterOrDigit = (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        || (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9);
    if ((text.isEmpty() || isControlCharacter(text)) && letterOrDigit) {
        QChar character(event.key());
        text = (event.modifiers() & Qt::ShiftModifier) ? character.toUpper() : character.toLower();
    }
    return text.toStdString();
}

namespace {

// The pointer shown over the trash while a drag would delete: an arrow with a small puff of smoke.
QCursor disappearingItemCursor()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF arrow({{1, 1}, {1, 15}, {5, 11}, {8, 17}, {10, 16}, {7, 10}, {12, 10}});
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    for (QPointF centre : {QPointF(15, 17), QPointF(19, 15), QPointF(18, 20)})
        painter.drawEllipse(centre, 3.5, 3.5);
    return QCursor(pixmap, 1, 1);
}

} // namespace

QCursor qtCursor(Cursor const& cursor)
{
    switch (cursor.shape()) {
    case Cursor::Shape::Arrow:
        return QCursor(Qt::ArrowCursor);
    case Cursor::Shape::IBeam:
        return QCursor(Qt::IBeamCursor);
    case Cursor::Shape::PointingHand:
        return QCursor(Qt::PointingHandCursor);
    case Cursor::Shape::OpenHand:
        return QCursor(Qt::OpenHandCursor);
    case Cursor::Shape::ClosedHand:
        return QCursor(Qt::ClosedHandCursor);
    case Cursor::Shape::Crosshair:
        return QCursor(Qt::CrossCursor);
    case Cursor::Shape::ResizeLeftRight:
        return QCursor(Qt::SizeHorCursor);
    case Cursor::Shape::ResizeUpDown:
        return QCursor(Qt::SizeVerCursor);
    case Cursor::Shape::DisappearingItem:
        return disappearingItemCursor();
    case Cursor::Shape::OperationNotAllowed:
        return QCursor(Qt::ForbiddenCursor);
    }
    return QCursor(Qt::ArrowCursor);
}

} // namespace platform
