#pragma once

#include <functional>
#include <memory>

#include "platform/view/View.h"

namespace app {

// A handle that follows the mouse while pressed, inside its superview, in a modal loop of its own
// (ModalLoop), the way blocks are resized. Main thread only.
class DemoTrackingView : public platform::View {
public:
    explicit DemoTrackingView(platform::Rect frame);
    static std::shared_ptr<DemoTrackingView> make(platform::Rect frame)
    {
        return std::make_shared<DemoTrackingView>(frame);
    }

    // Called when a drag has ended, and after each undo and redo of one.
    void setDidMove(std::function<void()> didMove) { _didMove = std::move(didMove); }
    // Moves the handle as one undoable step.
    void moveHandle(platform::Point origin);
    bool isTracking() const { return _tracking; }

    void drawRect(platform::GraphicsContext& context, platform::Rect dirtyRect) override;
    void mouseDown(platform::Event const& event) override;
    void resetCursorRects() override;

private:
    // The frame origin that keeps the handle inside its superview.
    platform::Point clampedOrigin(platform::Point origin) const;
    void registerMoveBack(platform::Point origin);
    void didMove();

    std::function<void()> _didMove;
    bool _tracking = false;
};

} // namespace app
