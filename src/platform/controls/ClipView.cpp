/*
 * Scrolls a document by moving the bounds origin, leaving the document's frame alone. Changes of
 * position go through scrollToPoint, which constrains the point and then tells an enclosing
 * ScrollView. A new document, a resize of the clip view and a change of the document's frame all
 * end there, so the position stays within the document's limits.
 */
#include "platform/controls/ClipView.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/controls/ScrollView.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform {

ClipView::ClipView(Rect frame)
    : View(frame)
{
}

void ClipView::setDocumentView(std::shared_ptr<View> view)
{
    if (view.get() == _documentView)
        return;
    if (_documentView)
        _documentView->removeFromSuperview();
    if (!view) {
        scrollToPoint(Point {});
        return;
    }
    // Set before addSubview, so that isFlipped() already answers for the new document. The pointer
    // doesn't own the view; willRemoveSubview clears it.
    _documentView = view.get();
    addSubview(std::move(view));
    _documentFrameObservation = NotificationCenter::defaultCenter().addObserver(
        frameDidChangeNotification, _documentView, [this](Notification const&) { documentFrameDidChange(); });
    scrollToPoint(documentRect().origin);
}

void ClipView::willRemoveSubview(View* subview)
{
    if (subview != _documentView)
        return;
    _documentFrameObservation.reset();
    _documentView = nullptr;
}

Rect ClipView::documentRect() const
{
    return _documentView ? _documentView->frame() : Rect();
}

Rect ClipView::documentVisibleRect() const
{
    if (!_documentView)
        return bounds();
    return convertRectToView(bounds(), _documentView).intersection(_documentView->bounds());
}

Point ClipView::constrainScrollPoint(Point point) const
{
    Rect document = documentRect();
    Size size = bounds().size;
    // The document's near edge wins because max comes last. With a document 500 wide and a clip
    // view 200 wide, 400 becomes 300; with a document only 100 wide, any point becomes 0.
    float x = std::max(document.minX(), std::min(point.x, document.maxX() - size.width));
    float y = std::max(document.minY(), std::min(point.y, document.maxY() - size.height));
    return Point {x, y};
}

void ClipView::scrollToPoint(Point point)
{
    setBoundsOrigin(constrainScrollPoint(point));
    // Told even when the origin stays the same, since the document's or the clip view's size may
    // have changed.
    if (auto* scrollView = dynamic_cast<ScrollView*>(superview()))
        scrollView->reflectScrolledClipView(*this);
}

void ClipView::setDrawsBackground(bool draws)
{
    if (draws == _drawsBackground)
        return;
    _drawsBackground = draws;
    setNeedsDisplay();
}

void ClipView::setFrameSize(Size size)
{
    View::setFrameSize(size);
    // Needs the new size, so it follows the base call: at 300 in a 500 high document, growing from
    // 200 to 300 moves the position back to 200.
    scrollToPoint(bounds().origin);
}

// A document that shrank may leave the scroll position beyond its end.
void ClipView::documentFrameDidChange()
{
    scrollToPoint(bounds().origin);
}

void ClipView::drawRect(GraphicsContext& context, Rect dirtyRect)
{
    if (_drawsBackground)
        context.fillRect(dirtyRect, ControlLook::backgroundColor());
}

} // namespace platform
