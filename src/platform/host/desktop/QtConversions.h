#pragma once

// Our input and geometry types from and to Qt's, at the edge of the desktop host.
// Window coordinates have y up from the bottom left of the content area; Qt's widget coordinates have y down.

#include <QCursor>
#include <QKeyEvent>
#include <QPointF>
#include <cstdint>
#include <string>

#include "platform/geometry/Geometry.h"
#include "platform/view/Cursor.h"

namespace platform {

// Ctrl is Command (shortcuts, extending a selection), Alt is Option, Super is Control.
uint32_t modifierFlagsFromQt(Qt::KeyboardModifiers modifiers);
// The centre of the device pixel under a pointer at widgetPoint: a point on a pixel's centre never lies on the edge
// of a view, whichever way the view is flipped.
Point windowPointFromQt(QPointF widgetPoint, float contentHeight, double devicePixelRatio);
// Our key code for the keys that are handled by meaning; 0 for the others.
uint16_t keyCodeFromQt(int key);
// The characters of a key: the text typed, the unmodified character when Ctrl turned it into a control character,
// and the classic function-key characters for Delete, the arrows and the like.
std::string charactersFromQt(QKeyEvent const& event);
QCursor qtCursor(Cursor const& cursor);

} // namespace platform
