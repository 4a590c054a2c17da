/*
 * Arranges a clip view and up to two scrollers, and translates between scroller values and the
 * clip view's origin. A scroller's action sets the origin through positionFor(),
 * reflectScrolledClipView() goes the other way through reflect(), and the wheel changes the origin
 * directly. Where y grows upwards, the vertical conversions measure from the document's high end,
 * so that 0 still means the top. Changes of border, size or shown scrollers pass through tile(),
 * which ends by refreshing both scrollers.
 */
#include "platform/controls/ScrollView.h"

#include <algorithm>
#include <utility>

#include "platform/controls/ControlLook.h"
#include "platform/event/Event.h"

namespace platform {

namespace {

// The position along one axis as a scroller value: 0 at the document's start, 1 where its end shows.
struct Extent {
    float documentStart, documentLength, visibleStart, visibleLength;
    // Zero or negative when the whole document fits.
    float range() const { return documentLength - visibleLength; }
};

// With a document from 0 to 1000 and 200 visible from y = 300, measured from the top, the
// proportion is 0.2 and the value (1000 - 500) / 800 = 0.625.
void reflect(Scroller& scroller, Extent e, bool fromTop)
{
    scroller.setKnobProportion(e.documentLength > 0 ? e.visibleLength / e.documentLength : 1.0f);
    // Nothing to scroll: this also keeps the division below from a zero range.
    if (e.range() <= 0) {
        scroller.setDoubleValue(0);
        return;
    }
    float fromStart = fromTop ? e.documentStart + e.documentLength - (e.visibleStart + e.visibleLength)
                              : e.visibleStart - e.documentStart;
    scroller.setDoubleValue(double(fromStart) / double(e.range()));
}

// The inverse of reflect(): 0.625 in the same document gives an offset of 500 and a start of 1000
// - 200 - 500 = 300. The extent's visibleStart is not read, so callers may pass 0.
float positionFor(double value, Extent e, bool fromTop)
{
    float offset = float(value) * std::max(0.0f, e.range());
    return fromTop ? e.documentStart + e.documentLength - e.visibleLength - offset : e.documentStart + offset;
}

} // namespace

ScrollView::ScrollView(Rect frame)
    : View(frame)
    , _clipView(ClipView::make())
    , _horizontalScroller(Scroller::make(Rect(0, 0, 100, Scroller::scrollerWidthForControlSize(ControlSize::Regular))))
    , _verticalScroller(Scroller::make(Rect(0, 0, Scroller::scrollerWidthForControlSize(ControlSize::Regular), 100)))
{
    addSubview(_clipView);
    // Through the superview, so that a scroller kept elsewhere never calls a scroll view that is gone.
    auto moved = [](Control& sender) {
        if (auto* scrollView = dynamic_cast<ScrollView*>(sender.superview()))
            scrollView->scrollerMoved(static_cast<Scroller&>(sender));
    };
    _horizontalScroller->setAction(moved);
    _verticalScroller->setAction(moved);
    tile();
}

void ScrollView::setHasHorizontalScroller(bool has)
{
    if (has == _hasHorizontalScroller)
        return;
    _hasHorizontalScroller = has;
    showScroller(*_horizontalScroller, has);
}

void ScrollView::setHasVerticalScroller(bool has)
{
    if (has == _hasVerticalScroller)
        return;
    _hasVerticalScroller = has;
    showScroller(*_verticalScroller, has);
}

void ScrollView::showScroller(Scroller& scroller, bool show)
{
    // A hidden scroller leaves the view tree but stays owned by its member, so its settings and
    // action survive until it is shown again.
    if (show)
        addSubview(scroller.shared_from_this());
    else
        scroller.removeFromSuperview();
    tile();
}

void ScrollView::setBorderType(BorderType type)
{
    if (type == _borderType)
        return;
    _borderType = type;
    tile();
    setNeedsDisplay();
}

void ScrollView::tile()
{
    // A 200 by 100 frame with a border and two regular scrollers leaves 198 by 98 inside; the clip
    // view gets 183 by 83 at (1, 16), above the horizontal scroller. A scroller that is not shown
    // gets thickness 0.
    Rect inner = bounds().insetBy(borderWidth(), borderWidth());
    float h = _hasHorizontalScroller ? Scroller::scrollerWidthForControlSize(_horizontalScroller->controlSize()) : 0;
    float v = _hasVerticalScroller ? Scroller::scrollerWidthForControlSize(_verticalScroller->controlSize()) : 0;
    float width = std::max(0.0f, inner.width() - v);
    float height = std::max(0.0f, inner.height() - h);
    _clipView->setFrame(Rect(inner.minX(), inner.minY() + h, width, height));
    _horizontalScroller->setFrame(Rect(inner.minX(), inner.minY(), width, h));
    _verticalScroller->setFrame(Rect(inner.minX() + width, inner.minY() + h, v, height));
    // Comes last, as the knob proportions depend on the clip view's new size.
    reflectScrolledClipView(*_clipView);
}

void ScrollView::resizeSubviewsWithOldSize(Size)
{
    tile();
}

void ScrollView::reflectScrolledClipView(ClipView& clipView)
{
    if (&clipView != _clipView.get())
        return;
    Rect document = clipView.documentRect();
    Rect visible = clipView.bounds();
    reflect(*_horizontalScroller, {document.minX(), document.width(), visible.minX(), visible.width()}, false);
    reflect(*_verticalScroller, {document.minY(), document.height(), visible.minY(), visible.height()},
        !clipView.isFlipped());
}

void ScrollView::scrollerMoved(Scroller& scroller)
{
    Rect document = _clipView->documentRect();
    Rect visible = _clipView->bounds();
    // Starts from the current origin so that moving one scroller leaves the other axis alone.
    Point origin = visible.origin;
    if (&scroller == _horizontalScroller.get())
        origin.x = positionFor(scroller.doubleValue(), {document.minX(), document.width(), 0, visible.width()}, false);
    else
        origin.y = positionFor(
            scroller.doubleValue(), {document.minY(), document.height(), 0, visible.height()}, !_clipView->isFlipped());
    _clipView->scrollToPoint(origin);
}

void ScrollView::scrollWheel(Event const& event)
{
    if (!documentView()) {
        View::scrollWheel(event);
        return;
    }
    float dx = event.deltaX();
    float dy = event.deltaY();
    // With only a horizontal scroller, a purely vertical turn is used sideways; a real sideways
    // delta is left as it is.
    if (_hasHorizontalScroller && !_hasVerticalScroller && dx == 0)
        std::swap(dx, dy);
    float step = event.hasPreciseScrollingDeltas() ? 1 : _lineScroll;
    Point origin = _clipView->bounds().origin;
    if (_hasHorizontalScroller)
        origin.x -= dx * step;
    // Positive deltas go towards the top, which is smaller y in a flipped clip view and larger y
    // otherwise. Three lines at 20 points move the origin by 60.
    if (_hasVerticalScroller)
        origin.y += (_clipView->isFlipped() ? -dy : dy) * step;
    _clipView->scrollToPoint(origin);
}

// The border, and the corner that two scrollers leave free.
void ScrollView::drawRect(GraphicsContext& context, Rect)
{
    if (_hasHorizontalScroller && _hasVerticalScroller) {
        // The corner takes its column from the vertical scroller and its row from the horizontal
        // one.
        Rect h = _horizontalScroller->frame();
        Rect v = _verticalScroller->frame();
        context.fillRect(Rect(v.minX(), h.minY(), v.width(), h.height()), ControlLook::slotColor());
    }
    if (_borderType != BorderType::None)
        context.frameRect(bounds(), ControlLook::borderColor(true));
}

} // namespace platform
