#pragma once

#include <memory>

#include "platform/controls/ClipView.h"
#include "platform/controls/Scroller.h"
#include "platform/view/View.h"

namespace platform {

// Shows part of a document view through a clip view, with an optional scroller along the bottom and along
// the right edge, and scrolls it by the scrollers and the mouse wheel. Main thread only.
class ScrollView : public View {
public:
    // The classic values; a bezel is drawn as a line.
    enum class BorderType { None = 0, Line = 1, Bezel = 2 };

    explicit ScrollView(Rect frame = {});
    static std::shared_ptr<ScrollView> make(Rect frame = {}) { return std::make_shared<ScrollView>(frame); }

    ClipView& contentView() const { return *_clipView; }
    View* documentView() const { return _clipView->documentView(); }
    void setDocumentView(std::shared_ptr<View> view) { _clipView->setDocumentView(std::move(view)); }
    // The part of the document that shows, in the document's coordinates.
    Rect documentVisibleRect() const { return _clipView->documentVisibleRect(); }
    // The size of the clip view: the frame less the border and the scrollers.
    Size contentSize() const { return _clipView->frame().size; }

    bool hasHorizontalScroller() const { return _hasHorizontalScroller; }
    void setHasHorizontalScroller(bool has);
    bool hasVerticalScroller() const { return _hasVerticalScroller; }
    void setHasVerticalScroller(bool has);
    // There whether shown or not, so that they can be set up before they show.
    Scroller& horizontalScroller() const { return *_horizontalScroller; }
    Scroller& verticalScroller() const { return *_verticalScroller; }

    BorderType borderType() const { return _borderType; }
    void setBorderType(BorderType type);
    bool drawsBackground() const { return _clipView->drawsBackground(); }
    void setDrawsBackground(bool draws) { _clipView->setDrawsBackground(draws); }
    // Points scrolled per line of the mouse wheel (20, as desktop applications scroll).
    float lineScroll() const { return _lineScroll; }
    void setLineScroll(float points) { _lineScroll = points; }

    // Lays out the clip view and the shown scrollers in the frame.
    void tile();
    // The scrollers show the clip view's scroll position.
    void reflectScrolledClipView(ClipView& clipView);

    // Deltas are in lines, or in points when precise, positive towards the document's top and left. A view that
    // scrolls only sideways takes the vertical wheel sideways.
    void scrollWheel(Event const& event) override;
    void resizeSubviewsWithOldSize(Size oldSize) override;
    void drawRect(GraphicsContext& context, Rect dirtyRect) override;

private:
    void scrollerMoved(Scroller& scroller);
    void showScroller(Scroller& scroller, bool show);
    float borderWidth() const { return _borderType == BorderType::None ? 0.0f : 1.0f; }

    std::shared_ptr<ClipView> _clipView;
    std::shared_ptr<Scroller> _horizontalScroller;
    std::shared_ptr<Scroller> _verticalScroller;
    bool _hasHorizontalScroller = false;
    bool _hasVerticalScroller = false;
    BorderType _borderType = BorderType::None;
    float _lineScroll = 20;
};

} // namespace platform
