#include "platform/host/desktop/QtConversions.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <optional>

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

namespace {

// What a key that types no text of its own carries: our key code (0 for none) and its classic character.
struct FunctionKeyMapping {
    int qtKey;
    uint16_t keyCode;
    char32_t character;
};

// clang-format off
constexpr FunctionKeyMapping functionKeys[] = {
    {Qt::Key_Backspace, KeyCode::Delete,        0x7F},
    {Qt::Key_Delete,    KeyCode::ForwardDelete, FunctionKey::Delete},
    {Qt::Key_Return,    KeyCode::Return,        U'\r'},
    {Qt::Key_Enter,     KeyCode::Return,        U'\r'},
    {Qt::Key_Escape,    KeyCode::Escape,        0x1B},
    {Qt::Key_Tab,       KeyCode::Tab,           U'\t'},
    {Qt::Key_Backtab,   KeyCode::Tab,           0x19},
    {Qt::Key_Up,        KeyCode::UpArrow,       FunctionKey::UpArrow},
    {Qt::Key_Down,      KeyCode::DownArrow,     FunctionKey::DownArrow},
    {Qt::Key_Left,      KeyCode::LeftArrow,     FunctionKey::LeftArrow},
    {Qt::Key_Right,     KeyCode::RightArrow,    FunctionKey::RightArrow},
    {Qt::Key_Home,      KeyCode::Home,          FunctionKey::Home},
    {Qt::Key_End,       KeyCode::End,           FunctionKey::End},
    {Qt::Key_PageUp,    KeyCode::PageUp,        FunctionKey::PageUp},
    {Qt::Key_PageDown,  KeyCode::PageDown,      FunctionKey::PageDown},
    {Qt::Key_Insert,    KeyCode::Help,          FunctionKey::Insert},
    {Qt::Key_Help,      KeyCode::Help,          FunctionKey::Help},
    {Qt::Key_Print,     0,                      FunctionKey::PrintScreen},
    {Qt::Key_ScrollLock, 0,                     FunctionKey::ScrollLock},
    {Qt::Key_Pause,     0,                      FunctionKey::Pause},
    {Qt::Key_SysReq,    0,                      FunctionKey::SysReq},
    {Qt::Key_Menu,      0,                      FunctionKey::Menu},
};
constexpr uint16_t functionKeyCodes[] = {
    KeyCode::F1, KeyCode::F2, KeyCode::F3, KeyCode::F4, KeyCode::F5,  KeyCode::F6,
    KeyCode::F7, KeyCode::F8, KeyCode::F9, KeyCode::F10, KeyCode::F11, KeyCode::F12,
};
// clang-format on

std::optional<FunctionKeyMapping> functionKeyMapping(int key)
{
    // F1 to F35 follow each other in Qt's key numbers and in the function keys' characters.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        auto n = static_cast<std::size_t>(key - Qt::Key_F1);
        uint16_t code = n < std::size(functionKeyCodes) ? functionKeyCodes[n] : 0;
        return FunctionKeyMapping {key, code, FunctionKey::F1 + static_cast<char32_t>(n)};
    }
    for (auto const& mapping : functionKeys) {
        if (mapping.qtKey == key)
            return mapping;
    }
    return std::nullopt;
}

bool isControlCharacter(std::string const& text)
{
    return text.size() == 1 && (static_cast<unsigned char>(text[0]) < 0x20 || text[0] == 0x7F);
}

// The text typed, or the unmodified character when Ctrl turned it into a control character.
std::string typedCharacters(int key, bool shift, std::string const& text)
{
    // Ctrl+A types U+0001; the program wants to see the "a" that Command+A stands for. Qt's letter and digit keys
    // are their ASCII capitals and digits.
    bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    if ((text.empty() || isControlCharacter(text)) && (letter || digit))
        return std::string(1, static_cast<char>(letter && !shift ? key - Qt::Key_A + 'a' : key));
    return text;
}

} // namespace

Event keyEventFromQt(EventType type, int key, uint32_t modifiers, std::string const& text)
{
    auto qtModifiers = Qt::KeyboardModifiers::fromInt(static_cast<int>(modifiers));
    uint32_t flags = modifierFlagsFromQt(qtModifiers);
    if (auto function = functionKeyMapping(key))
        return Event::key(type, QString::fromUcs4(&function->character, 1).toStdString(), function->keyCode, flags);
    return Event::key(type, typedCharacters(key, qtModifiers & Qt::ShiftModifier, text), 0, flags);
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
