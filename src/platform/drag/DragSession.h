#pragma once

#include <memory>
#include <string>

#include "platform/drag/DragOperation.h"
#include "platform/event/Event.h"
#include "platform/notify/Subscription.h"

namespace platform {

class DraggingDestination;
class DraggingInfo;
class DraggingSource;
class Image;
class View;
class Window;

// How a drag ended: something took it, nothing took it at the release, or it was called off (Escape, or a window
// closing) before the release.
enum class DragOutcome { Dropped, Refused, Cancelled };

// The modal loop behind View::dragImage: follows the pointer of a press across every window of the application,
// tells the destinations registered for the pasteboard type what passes over them, and shows the picture above
// the views of the window under the pointer. One drag at a time. Main thread only.
class DragSession {
public:
    // While the pointer rests over a destination that wants them, updates repeat at this interval.
    static constexpr double periodicUpdateInterval = 1.0 / 60.0;
    // A picture that nobody took glides back for this long.
    static constexpr double slideBackDuration = 0.2;

    // imageOrigin is the picture's lower left in the coordinates of the source view's window; event is the first
    // drag event of the press.
    DragSession(View& sourceView, DraggingSource& source, std::shared_ptr<Image> image, Point imageOrigin,
        Event const& event, std::string pasteboardType, SlideBack slideBack);
    ~DragSession();
    DragSession(DragSession const&) = delete;
    DragSession& operator=(DragSession const&) = delete;

    // Runs until the release, Escape, or a window closing; a session started while another runs is refused at
    // once.
    DragOutcome exec();
    // The operation performed: the destination's last answer when it took the drop, None otherwise.
    DragOperationMask operation() const { return _operation; }
    static bool isDragging();

private:
    bool isRunning() const;
    void handle(Event const& event);
    void pointerMoved(Event const& event);
    void restartPeriodicEvents();
    void track();
    void enter(std::shared_ptr<View> view);
    void showImageIn(Window* window);
    DragOutcome release();
    DragOutcome drop(View& view, DraggingDestination& destination);
    DragOutcome refuse();
    void exitDestination();
    void slideBack();
    void end();
    DraggingInfo infoFor(View const& view) const;
    Rect imageRectIn(Window const& window, Point imageOrigin) const;
    Point imageOrigin() const;

    std::shared_ptr<View> _sourceView;
    DraggingSource& _source;
    std::shared_ptr<Image> _image;
    std::string _type;
    SlideBack _slideBack;
    Window* _sourceWindow;
    // Screen coordinates.
    Point _pointer;
    Point _startImageOrigin;
    Point _grabOffset;
    uint32_t _modifiers;
    std::weak_ptr<View> _destination;
    DragOperationMask _destinationOperation = DragOperation::None;
    Window* _imageWindow = nullptr;
    bool _callOff = false;
    DragOperationMask _operation = DragOperation::None;
    Subscription _windowCloseObservation;
};

} // namespace platform
