/*
 * Finds the closest ancestor of a given type by climbing the superviews, and scrolls a view's clip
 * view through it.
 */
#include "platform/controls/Scrolling.h"

#include "platform/controls/ClipView.h"
#include "platform/controls/ScrollView.h"

namespace platform {

namespace {

template <typename Ancestor> Ancestor* nearestAncestor(View const& view)
{
    // Starting above the view means that a scroll view asked about itself finds the one around it.
    for (auto* v = view.superview(); v; v = v->superview()) {
        if (auto* found = dynamic_cast<Ancestor*>(v))
            return found;
    }
    return nullptr;
}

} // namespace

ScrollView* enclosingScrollView(View const& view)
{
    return nearestAncestor<ScrollView>(view);
}

ClipView* enclosingClipView(View const& view)
{
    return nearestAncestor<ClipView>(view);
}

void scrollPoint(View& view, Point point)
{
    if (auto* clipView = enclosingClipView(view))
        clipView->scrollToPoint(view.convertPointToView(point, clipView));
}

} // namespace platform
