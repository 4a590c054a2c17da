#pragma once

#include <optional>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/view/Cursor.h"

namespace platform {

class View;

// The cursor rectangles of a window, gathered afresh by asking every visible view (View::resetCursorRects) to add
// its own, so that they never go stale when views move. Main thread only.
class CursorRects {
public:
    // Asks the visible views of the tree, back to front, for their rectangles.
    static CursorRects gather(View& contentView);
    // Called by View::addCursorRect: the part of rect (view coordinates) that the view shows, while gathering.
    static void addForView(View const& view, Rect rect, Cursor cursor);

    // The cursor of the frontmost rectangle containing the point (window coordinates); none outside all of them.
    std::optional<Cursor> cursorAtPoint(Point windowPoint) const;
    bool isEmpty() const { return _rects.empty(); }

private:
    struct Entry {
        Rect windowRect;
        Cursor cursor;
    };
    void gatherFrom(View& view);

    std::vector<Entry> _rects;
};

} // namespace platform
