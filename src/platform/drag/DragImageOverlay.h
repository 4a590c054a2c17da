#pragma once

#include <memory>

#include "platform/geometry/Geometry.h"

namespace platform {

class GraphicsContext;
class Image;
class Timer;
class Window;

// The picture a drag carries, drawn by its window above every view while it is shown. Owned by the window.
// Main thread only.
class DragImageOverlay {
public:
    explicit DragImageOverlay(Window& window);
    ~DragImageOverlay();
    DragImageOverlay(DragImageOverlay const&) = delete;
    DragImageOverlay& operator=(DragImageOverlay const&) = delete;

    bool isShown() const { return _image != nullptr; }
    std::shared_ptr<Image> const& image() const { return _image; }
    // Where the picture is, in the window's coordinates.
    Rect rect() const { return _rect; }
    // Shows the picture at rect (window coordinates), replacing what was shown and ending a slide.
    void show(std::shared_ptr<Image> image, Rect rect);
    void hide();
    // Glides the picture shown, linearly on the run loop's clock, to rect and takes it away when it is there.
    void slideTo(Rect rect, double duration);
    void draw(GraphicsContext& context) const;

private:
    void moveTo(Rect rect);
    void stepSlide();
    void stopSlide();

    Window& _window;
    std::shared_ptr<Image> _image;
    Rect _rect;
    std::shared_ptr<Timer> _slideTimer;
    Rect _slideFrom;
    Rect _slideTo;
    double _slideStart = 0;
    double _slideDuration = 0;
};

} // namespace platform
