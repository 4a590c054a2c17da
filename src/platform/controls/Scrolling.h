#pragma once

#include "platform/geometry/Geometry.h"

namespace platform {

class ClipView;
class ScrollView;
class View;

// How any view scrolls the scroll view it lies in.

// The nearest scroll view above the view; none when it lies in none.
ScrollView* enclosingScrollView(View const& view);
// The nearest clip view above the view; none when it lies in none.
ClipView* enclosingClipView(View const& view);
// Scrolls the enclosing clip view so that point (in the view's coordinates) becomes the origin of the
// visible part, as far as the document reaches; nothing outside a clip view.
void scrollPoint(View& view, Point point);

} // namespace platform
