#pragma once

#include <memory>

#include "platform/notify/NotificationCenter.h"
#include "platform/view/View.h"

namespace platform {

// The view a scroll view looks through at its document: the document view is its only subview, and its bounds
// origin is the scroll position. It is flipped when the document is, so that its bounds are the visible part of
// the document in the document's own terms. Main thread only.
class ClipView : public View {
public:
    explicit ClipView(Rect frame = {});
    static std::shared_ptr<ClipView> make(Rect frame = {}) { return std::make_shared<ClipView>(frame); }

    View* documentView() const { return _documentView; }
    // Replaces the document view; the scroll position goes to the document's origin.
    void setDocumentView(std::shared_ptr<View> view);

    bool isFlipped() const override { return _documentView && _documentView->isFlipped(); }
    // The document's frame, in the clip view's coordinates.
    Rect documentRect() const;
    // The part of the document that shows, in the document's coordinates.
    Rect documentVisibleRect() const;
    // The scroll position nearest to point that keeps the document over the clip view as far as it reaches.
    Point constrainScrollPoint(Point point) const;
    // Scrolls to the constrained point and has the scroll view's scrollers follow.
    void scrollToPoint(Point point);

    bool drawsBackground() const { return _drawsBackground; }
    void setDrawsBackground(bool draws);

    void setFrameSize(Size size) override;
    void drawRect(GraphicsContext& context, Rect dirtyRect) override;
    void willRemoveSubview(View* subview) override;

private:
    void documentFrameDidChange();

    View* _documentView = nullptr;
    NotificationCenter::Observation _documentFrameObservation;
    bool _drawsBackground = true;
};

} // namespace platform
