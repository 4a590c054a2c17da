/*
 * Each view owns its subviews in back-to-front order and points back at its superview and window.
 * Changes of frame, bounds origin, visibility or parent invalidate rectangles, which are clipped,
 * converted to window coordinates and handed to the window. Conversions climb to the window
 * through toSuperview and descend through fromSuperview, which hold the arithmetic for flipped
 * axes. A size change passes the old size to the subviews, which share out the difference by their
 * autoresizing masks.
 */
#include "platform/view/View.h"

#include <algorithm>
#include <cmath>

#include "platform/drag/DragSession.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/view/CursorRects.h"
#include "platform/view/Window.h"

namespace platform {

View::View(Rect frame)
    : _frame(frame)
{
}

View::~View()
{
    // Subviews kept alive elsewhere (a removed block waiting for undo) must not point back here.
    for (auto& subview : _subviews) {
        subview->_superview = nullptr;
        subview->setWindow(nullptr);
    }
}

void View::setFrame(Rect frame)
{
    Rect old = _frame;
    // Held back while origin and size change separately, so that one call posts at most one
    // notification for this view, after both are in place.
    bool posts = _postsFrameChangedNotifications;
    _postsFrameChangedNotifications = false;
    setFrameOrigin(frame.origin);
    setFrameSize(frame.size);
    _postsFrameChangedNotifications = posts;
    if (_frame != old && posts)
        NotificationCenter::defaultCenter().postNotification(frameDidChangeNotification, this);
}

void View::setFrameOrigin(Point origin)
{
    if (origin == _frame.origin)
        return;
    Rect old = _frame;
    _frame.origin = origin;
    frameDidChange(old);
}

void View::setFrameSize(Size size)
{
    if (size == _frame.size)
        return;
    Rect old = _frame;
    _frame.size = size;
    // Subviews are resized before frameDidChange, so observers of the notification find them
    // already adjusted.
    if (_autoresizesSubviews)
        resizeSubviewsWithOldSize(old.size);
    frameDidChange(old);
}

void View::frameDidChange(Rect oldFrame)
{
    if (_superview) {
        // Both the area left behind and the area now covered need redrawing, and both are in the
        // superview's coordinates.
        _superview->setNeedsDisplayInRect(oldFrame);
        _superview->setNeedsDisplayInRect(_frame);
    } else {
        setNeedsDisplay();
    }
    if (_postsFrameChangedNotifications)
        NotificationCenter::defaultCenter().postNotification(frameDidChangeNotification, this);
}

void View::setBoundsOrigin(Point origin)
{
    if (origin == _boundsOrigin)
        return;
    _boundsOrigin = origin;
    setNeedsDisplay();
}

void View::setHidden(bool hidden)
{
    if (hidden == _hidden)
        return;
    // setNeedsDisplayInRect ignores hidden views, so hiding invalidates through the superview,
    // while showing must clear the flag before invalidating the view itself.
    if (hidden && _superview)
        _superview->setNeedsDisplayInRect(_frame);
    _hidden = hidden;
    if (!hidden)
        setNeedsDisplay();
}

bool View::isHiddenOrHasHiddenAncestor() const
{
    for (auto const* view = this; view; view = view->_superview) {
        if (view->_hidden)
            return true;
    }
    return false;
}

void View::addSubview(std::shared_ptr<View> view)
{
    addSubview(std::move(view), Ordering::Above, nullptr);
}

void View::addSubview(std::shared_ptr<View> view, Ordering ordering, View const* relativeTo)
{
    // Detached before the index is worked out, since a move within the same parent shifts
    // positions: in A, B, C, placing A above C first leaves B, C, then inserts at 1 + 1 = 2,
    // giving B, C, A.
    if (view->_superview)
        view->removeFromSuperview();
    auto sibling
        = std::find_if(_subviews.begin(), _subviews.end(), [&](auto const& s) { return s.get() == relativeTo; });
    std::size_t index;
    // A null or unrelated relativeTo matches no sibling, and the view goes to the very back for
    // Below or the very front for Above.
    if (sibling == _subviews.end())
        index = ordering == Ordering::Below ? 0 : _subviews.size();
    else
        index = std::size_t(sibling - _subviews.begin()) + (ordering == Ordering::Above ? 1 : 0);
    insertSubview(std::move(view), index);
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index)
{
    auto* added = view.get();
    // The links are complete before the hooks run, so they see the view in its new parent and
    // window.
    added->_superview = this;
    _subviews.insert(_subviews.begin() + std::ptrdiff_t(index), std::move(view));
    added->setWindow(_window);
    added->viewDidMoveToSuperview();
    didAddSubview(added);
    added->setNeedsDisplay();
}

void View::removeFromSuperview()
{
    if (!_superview)
        return;
    // The erase below may drop the last other owner, and this reference keeps the object alive for
    // the steps after it. The view must therefore be owned by a shared_ptr.
    auto keepAlive = shared_from_this();
    auto* superview = _superview;
    // Called while the view is still attached, so the superview can still inspect it in place.
    superview->willRemoveSubview(this);
    superview->setNeedsDisplayInRect(_frame);
    std::erase_if(superview->_subviews, [this](auto const& s) { return s.get() == this; });
    _superview = nullptr;
    setWindow(nullptr);
    viewDidMoveToSuperview();
}

bool View::isDescendantOf(View const* view) const
{
    for (auto const* v = this; v; v = v->_superview) {
        // A view counts as a descendant of itself.
        if (v == view)
            return true;
    }
    return false;
}

void View::setWindow(Window* window)
{
    if (window == _window)
        return;
    // The old window is told while _window still points to it, parent before subviews.
    // viewDidMoveToWindow runs the other way round, subviews before parent.
    if (_window)
        _window->viewWillLeave(this);
    _window = window;
    for (auto& subview : _subviews)
        subview->setWindow(window);
    viewDidMoveToWindow();
}

// A point in this view's coordinates, seen from its superview (or the window, which is never flipped).
Point View::toSuperview(Point point) const
{
    float x = point.x - _boundsOrigin.x;
    float y = point.y - _boundsOrigin.y;
    bool superFlipped = _superview && _superview->isFlipped();
    // Mirrors y only when the orientations differ. A flipped view 100 high at (10, 20) in an
    // unflipped superview, with zero bounds origin, maps (5, 30) to y = 100 - 30 = 70 and so to
    // (15, 90).
    if (isFlipped() != superFlipped)
        y = _frame.size.height - y;
    return Point {_frame.origin.x + x, _frame.origin.y + y};
}

Point View::fromSuperview(Point point) const
{
    float x = point.x - _frame.origin.x;
    float y = point.y - _frame.origin.y;
    bool superFlipped = _superview && _superview->isFlipped();
    // Undoes toSuperview in reverse order: (15, 90) from the example there becomes (5, 70), then
    // mirrors back to (5, 30).
    if (isFlipped() != superFlipped)
        y = _frame.size.height - y;
    return Point {x + _boundsOrigin.x, y + _boundsOrigin.y};
}

Point View::toWindow(Point point) const
{
    for (auto const* view = this; view; view = view->_superview)
        point = view->toSuperview(point);
    return point;
}

Point View::fromWindow(Point point) const
{
    // Recurses to the root first, because each superview's coordinates must be known before its
    // subview's can be derived.
    if (_superview)
        point = _superview->fromWindow(point);
    return fromSuperview(point);
}

Point View::convertPointFromView(Point point, View const* view) const
{
    // A null view means the point is already in window coordinates.
    return fromWindow(view ? view->toWindow(point) : point);
}

Point View::convertPointToView(Point point, View const* view) const
{
    Point inWindow = toWindow(point);
    return view ? view->fromWindow(inWindow) : inWindow;
}

static Rect rectThroughCorners(Point a, Point b, Size size)
{
    // A flip swaps which corner has the smaller y, so the origin is taken from the minimums: y 10
    // to 30 in a flipped view 100 high at y 0 arrives as 90 and 70, giving origin 70 and height
    // 20.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), size.width, size.height);
}

Rect View::convertRectFromView(Rect rect, View const* view) const
{
    Point a = convertPointFromView(rect.origin, view);
    Point b = convertPointFromView(Point {rect.maxX(), rect.maxY()}, view);
    return rectThroughCorners(a, b, Size {std::abs(b.x - a.x), std::abs(b.y - a.y)});
}

Rect View::convertRectToView(Rect rect, View const* view) const
{
    Point a = convertPointToView(rect.origin, view);
    Point b = convertPointToView(Point {rect.maxX(), rect.maxY()}, view);
    return rectThroughCorners(a, b, Size {std::abs(b.x - a.x), std::abs(b.y - a.y)});
}

View* View::hitTest(Point pointInSuperview)
{
    bool superFlipped = _superview && _superview->isFlipped();
    // The point is in the superview's coordinates, hence its orientation is used. A miss ends the
    // search, so parts of subviews that stick out of this frame are not hit.
    if (_hidden || !_frame.containsPointFlipped(pointInSuperview, superFlipped))
        return nullptr;
    Point local = fromSuperview(pointInSuperview);
    // Searches from the last subview, the frontmost, and prefers the deepest hit to this view.
    for (auto it = _subviews.rbegin(); it != _subviews.rend(); ++it) {
        if (auto* hit = (*it)->hitTest(local))
            return hit;
    }
    return this;
}

Rect View::visibleRect() const
{
    if (!_superview)
        return bounds();
    // Clips by each ancestor in turn: a view 50 wide at x 80 in a root 100 wide sees the root as
    // -80 to 20 and so shows its own 0 to 20.
    Rect visibleInSuperview = _superview->visibleRect();
    return convertRectFromView(visibleInSuperview, _superview).intersection(bounds());
}

void View::drawRect(GraphicsContext&, Rect) { }

void View::addCursorRect(Rect rect, Cursor cursor)
{
    CursorRects::addForView(*this, rect, cursor);
}

void View::setNeedsDisplayInRect(Rect rect)
{
    if (!_window || isHiddenOrHasHiddenAncestor())
        return;
    Rect visible = rect.intersection(bounds());
    if (!visible.isEmpty())
        _window->setNeedsDisplayInRect(convertRectToView(visible, nullptr));
}

bool View::isRegisteredForDraggedType(std::string const& type) const
{
    return std::find(_draggedTypes.begin(), _draggedTypes.end(), type) != _draggedTypes.end();
}

DragOperationMask View::dragImage(std::shared_ptr<Image> image, Point imageOrigin, Size offset, Event const& event,
    std::string const& pasteboardType, DraggingSource& source, SlideBack slideBack)
{
    Point origin = convertPointToView(imageOrigin, nullptr);
    // The offset is added after the conversion, so it counts in window directions even when the
    // view is flipped.
    origin = Point {origin.x + offset.width, origin.y + offset.height};
    DragSession session(*this, source, std::move(image), origin, event, pasteboardType, slideBack);
    session.exec();
    return session.operation();
}

void View::resizeSubviewsWithOldSize(Size oldSize)
{
    for (auto& subview : _subviews)
        subview->resizeWithOldSuperviewSize(oldSize);
}

namespace {

// Shares a change of the superview's extent among the flexible parts of one axis, in proportion to their sizes.
struct Axis {
    float lead, size, trail;
};

// With lead 10, size 30 and trail 60, a delta of 20 and flexible lead and size, the total is 40:
// lead gains 5 and size 15, giving 15 and 45. The returned trail keeps its old value, as the
// caller sets a frame from lead and size alone.
Axis distribute(Axis parts, float delta, bool flexLead, bool flexSize, bool flexTrail)
{
    int count = int(flexLead) + int(flexSize) + int(flexTrail);
    if (count == 0 || delta == 0)
        return parts;
    float total = (flexLead ? parts.lead : 0) + (flexSize ? parts.size : 0) + (flexTrail ? parts.trail : 0);
    auto share = [&](float part, bool flexible) {
        if (!flexible)
            return 0.0f;
        // Flexible parts that add up to nothing offer no proportion, so they share equally: a
        // delta of 20 over two parts gives 10 each.
        return total > 0 ? delta * part / total : delta / float(count);
    };
    Axis result = parts;
    result.lead += share(parts.lead, flexLead);
    // Shrinking stops at zero, so a frame never gets a negative extent here.
    result.size = std::max(0.0f, parts.size + share(parts.size, flexSize));
    return result;
}

} // namespace

void View::resizeWithOldSuperviewSize(Size oldSuperviewSize)
{
    if (_autoresizingMask == Autoresizing::NotSizable || !_superview)
        return;
    using namespace Autoresizing;
    // The superview has stored its new size before it calls this, so only the old one has to be
    // passed in.
    Size newSize = _superview->frame().size;
    auto m = _autoresizingMask;
    // The trailing margin comes from the old width: a view from 20 to 80 in 200 has 120. Growing
    // to 300 with only the width flexible gives 60 + 100 = 160, and both margins keep their size.
    Axis h = distribute({_frame.minX(), _frame.width(), oldSuperviewSize.width - _frame.maxX()},
        newSize.width - oldSuperviewSize.width, m & MinXMargin, m & WidthSizable, m & MaxXMargin);
    Axis v = distribute({_frame.minY(), _frame.height(), oldSuperviewSize.height - _frame.maxY()},
        newSize.height - oldSuperviewSize.height, m & MinYMargin, m & HeightSizable, m & MaxYMargin);
    // Goes through setFrame, so a changed size carries on to this view's own subviews.
    setFrame(Rect(h.lead, v.lead, h.size, v.size));
}

Responder* View::nextResponder() const
{
    // The chain climbs the superviews and then passes to the window, which is null for a tree
    // outside any window.
    if (_superview)
        return _superview;
    return _window;
}

} // namespace platform
