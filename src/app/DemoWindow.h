#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/document/Document.h"
#include "platform/document/WindowController.h"
#include "platform/geometry/Geometry.h"

namespace platform {
class ScrollView;
class Slider;
class View;
class Window;
} // namespace platform

namespace app {

class DemoShapeView;
class DemoTrackingView;

// The demo window: drawn cards in a scroll view, a handle that follows the mouse on a pad, a slider that sets the
// wave card's height, text fields that caption the first card and the wave card, and a button that puts the handle
// and the slider back. The same window on the desktop and off screen. Main thread only.
class DemoWindow {
public:
    static constexpr platform::Size contentSize {600, 400};

    DemoWindow();

    std::shared_ptr<platform::Window> const& window() const { return _window; }
    DemoTrackingView& tracker() const { return *_tracker; }
    platform::Slider& slider() const { return *_slider; }
    platform::ScrollView& cardScroller() const { return *_cardScroller; }
    platform::View& captionField() const;
    // The second field, which captions the wave card.
    platform::View& waveCaptionField() const;
    platform::View& resetButton() const;
    // The first card's caption, which the text field edits.
    std::string const& caption() const;

    // Called when the user has moved the handle or the slider.
    void setDidChange(std::function<void()> didChange) { _didChange = std::move(didChange); }

private:
    std::shared_ptr<platform::ScrollView> makeCardScroller();
    void addControls(platform::View& background);
    std::shared_ptr<platform::View> makeCaptionField(platform::Rect frame, DemoShapeView& card);
    void sliderMoved();
    void reset();
    void changed();

    // The demo's undo manager: the handle's moves are undoable.
    platform::Document _document;
    std::shared_ptr<platform::Window> _window;
    platform::WindowController _controller;
    std::shared_ptr<platform::ScrollView> _cardScroller;
    std::shared_ptr<DemoTrackingView> _tracker;
    std::shared_ptr<DemoShapeView> _captionedCard;
    std::shared_ptr<DemoShapeView> _waveCard;
    std::shared_ptr<platform::Slider> _slider;
    std::shared_ptr<platform::View> _captionField;
    std::shared_ptr<platform::View> _waveCaptionField;
    std::shared_ptr<platform::View> _resetButton;
    std::function<void()> _didChange;
};

} // namespace app
