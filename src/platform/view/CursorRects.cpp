#include "platform/view/CursorRects.h"

#include <utility>

#include "platform/view/View.h"

namespace platform {

namespace {
// The gathering in progress; views add to it from their resetCursorRects.
CursorRects* gathering = nullptr;
} // namespace

CursorRects CursorRects::gather(View& contentView)
{
    CursorRects rects;
    CursorRects* outer = std::exchange(gathering, &rects);
    rects.gatherFrom(contentView);
    gathering = outer;
    return rects;
}

void CursorRects::gatherFrom(View& view)
{
    if (view.isHidden())
        return;
    view.resetCursorRects();
    // Copied: a view may change its subviews while it is asked.
    auto subviews = view.subviews();
    for (auto const& subview : subviews)
        gatherFrom(*subview);
}

void CursorRects::addForView(View const& view, Rect rect, Cursor cursor)
{
    if (!gathering)
        return;
    Rect shown = rect.intersection(view.visibleRect());
    if (!shown.isEmpty())
        gathering->_rects.push_back({view.convertRectToView(shown, nullptr), cursor});
}

std::optional<Cursor> CursorRects::cursorAtPoint(Point windowPoint) const
{
    for (auto it = _rects.rbegin(); it != _rects.rend(); ++it) {
        if (it->windowRect.containsPoint(windowPoint))
            return it->cursor;
    }
    return std::nullopt;
}

} // namespace platform
