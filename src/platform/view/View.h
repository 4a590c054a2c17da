#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/drag/DragOperation.h"
#include "platform/event/Responder.h"
#include "platform/geometry/Geometry.h"
#include "platform/view/Cursor.h"

namespace platform {

class DraggingSource;
class Event;
class GraphicsContext;
class Image;
class Window;

// How a view's frame follows a change of its superview's size (the classic bit values).
namespace Autoresizing {
constexpr uint32_t NotSizable = 0;
constexpr uint32_t MinXMargin = 1;
constexpr uint32_t WidthSizable = 2;
constexpr uint32_t MaxXMargin = 4;
constexpr uint32_t MinYMargin = 8;
constexpr uint32_t HeightSizable = 16;
constexpr uint32_t MaxYMargin = 32;
} // namespace Autoresizing

// Where addSubview puts a view relative to a sibling (the classic window ordering values).
enum class Ordering { Below = -1, Above = 1 };

// A rectangle of a window that draws itself and handles events. Main thread only.
//
// The frame is in the superview's coordinates, the bounds in the view's own (origin (0, 0) unless scrolled).
// y grows upwards unless isFlipped(). Subviews are owned and ordered back to front. A hidden view keeps its
// frame and place but is neither drawn nor hit.
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    static constexpr char const* frameDidChangeNotification = "NSViewFrameDidChangeNotification";

    explicit View(Rect frame = {});
    ~View() override;
    View(View const&) = delete;
    View& operator=(View const&) = delete;
    static std::shared_ptr<View> make(Rect frame = {}) { return std::make_shared<View>(frame); }

    Rect frame() const { return _frame; }
    Rect bounds() const { return Rect(_boundsOrigin, _frame.size); }
    void setFrame(Rect frame);
    virtual void setFrameOrigin(Point origin);
    virtual void setFrameSize(Size size);
    // Moves the visible part of the view's content; clip views scroll this way.
    void setBoundsOrigin(Point origin);
    virtual bool isFlipped() const { return false; }

    bool isHidden() const { return _hidden; }
    virtual void setHidden(bool hidden);
    bool isHiddenOrHasHiddenAncestor() const;

    View* superview() const { return _superview; }
    Window* window() const { return _window; }
    std::vector<std::shared_ptr<View>> const& subviews() const { return _subviews; }
    void addSubview(std::shared_ptr<View> view);
    // relativeTo == nullptr puts the view below or above all subviews.
    void addSubview(std::shared_ptr<View> view, Ordering ordering, View const* relativeTo);
    // Virtual so that kinds that must record or announce their removal do so whoever removes them.
    virtual void removeFromSuperview();
    bool isDescendantOf(View const* view) const;
    // Called after a subview was added, before one is removed, and after this view changed window or superview.
    virtual void didAddSubview(View*) { }
    virtual void willRemoveSubview(View*) { }
    virtual void viewDidMoveToWindow() { }
    virtual void viewDidMoveToSuperview() { }

    // Conversions between this view's coordinates and another view's; nullptr stands for the window.
    Point convertPointFromView(Point point, View const* view) const;
    Point convertPointToView(Point point, View const* view) const;
    Rect convertRectFromView(Rect rect, View const* view) const;
    Rect convertRectToView(Rect rect, View const* view) const;

    // The deepest visible view under a point given in the superview's coordinates, or nullptr.
    virtual View* hitTest(Point pointInSuperview);
    // Whether a point in this view's own coordinates lies inside rect, with the flipped edge rule.
    bool mouseInRect(Point point, Rect rect) const { return rect.containsPointFlipped(point, isFlipped()); }
    // The part of the bounds that the ancestors do not clip away.
    Rect visibleRect() const;

    // Draws the view's own content; rect is the part that needs drawing, in the view's coordinates.
    virtual void drawRect(GraphicsContext& context, Rect dirtyRect);
    void setNeedsDisplay() { setNeedsDisplayInRect(bounds()); }
    void setNeedsDisplayInRect(Rect rect);

    // Adds the view's cursor rectangles (addCursorRect); the window asks again whenever it needs them.
    virtual void resetCursorRects() { }
    // Shows cursor while the pointer is over rect (view coordinates); only inside resetCursorRects.
    void addCursorRect(Rect rect, Cursor cursor);

    // Drags of these pasteboard types that pass over the view reach it, when it is a DraggingDestination.
    void registerForDraggedTypes(std::vector<std::string> types) { _draggedTypes = std::move(types); }
    void unregisterDraggedTypes() { _draggedTypes.clear(); }
    std::vector<std::string> const& registeredDraggedTypes() const { return _draggedTypes; }
    bool isRegisteredForDraggedType(std::string const& type) const;
    // Runs a drag from the drag event of a press until it ends and answers the operation performed (None when
    // nothing took it). The image's lower left starts at imageOrigin (view coordinates) moved by offset.
    DragOperationMask dragImage(std::shared_ptr<Image> image, Point imageOrigin, Size offset, Event const& event,
        std::string const& pasteboardType, DraggingSource& source, SlideBack slideBack);

    uint32_t autoresizingMask() const { return _autoresizingMask; }
    void setAutoresizingMask(uint32_t mask) { _autoresizingMask = mask; }
    bool autoresizesSubviews() const { return _autoresizesSubviews; }
    void setAutoresizesSubviews(bool autoresizes) { _autoresizesSubviews = autoresizes; }
    virtual void resizeSubviewsWithOldSize(Size oldSize);
    virtual void resizeWithOldSuperviewSize(Size oldSuperviewSize);
    void setPostsFrameChangedNotifications(bool posts) { _postsFrameChangedNotifications = posts; }

    Responder* nextResponder() const override;

private:
    friend class Window;
    void setWindow(Window* window);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void frameDidChange(Rect oldFrame);
    Point toSuperview(Point point) const;
    Point fromSuperview(Point point) const;
    Point toWindow(Point point) const;
    Point fromWindow(Point point) const;

    Rect _frame;
    Point _boundsOrigin;
    bool _hidden = false;
    bool _autoresizesSubviews = true;
    bool _postsFrameChangedNotifications = true;
    uint32_t _autoresizingMask = Autoresizing::NotSizable;
    View* _superview = nullptr;
    Window* _window = nullptr;
    std::vector<std::shared_ptr<View>> _subviews;
    std::vector<std::string> _draggedTypes;
};

} // namespace platform
