#pragma once

// Our input and geometry types from and to Qt's, at the edge of the desktop host.
// Window coordinates have y up from the bottom left of the content area; Qt's widget coordinates have y down.

#include <QCursor>
#include <QPointF>
#include <cstdint>
#include <string>

#include "platform/event/Event.h"
#include "platform/geometry/Geometry.h"
#include "platform/view/Cursor.h"

namespace platform {

// Ctrl is Command (shortcuts, extending a selection), Alt is Option, Super is Control.
uint32_t modifierFlagsFromQt(Qt::KeyboardModifiers modifiers);
// The centre of the device pixel under a pointer at widgetPoint: a point on a pixel's centre never lies on the edge
// of a view, whichever way the view is flipped.
Point windowPointFromQt(QPointF widgetPoint, float contentHeight, double devicePixelRatio);
// A key press or release from Qt's key (Qt::Key), modifiers (Qt::KeyboardModifiers) and the text it typed (UTF-8):
// the text typed, the unmodified character when Ctrl turned it into a control character, or, for the keys that
// type no text (arrows, Home, Page Up, function keys …), their key code and classic function-key character, which
// is never typed text.
Event keyEventFromQt(EventType type, int key, uint32_t modifiers, std::string const& text);
QCursor qtCursor(Cursor const& cursor);

} // namespace platform
