#include "platform/graphics/ViewRenderer.h"

#include "platform/drag/DragImageOverlay.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateSaver.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFocus.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

namespace platform {

namespace {

// Maps the view's own coordinates onto those of its superview, `superFlipped` telling how those run.
AffineTransform transformToSuperview(View const& view, Point frameOrigin, bool superFlipped)
{
    AffineTransform t;
    t.translateXBy(frameOrigin.x, frameOrigin.y);
    if (view.isFlipped() != superFlipped) {
        t.translateXBy(0, view.frame().height());
        t.scaleXBy(1, -1);
    }
    t.translateXBy(-view.bounds().minX(), -view.bounds().minY());
    return t;
}

// The parts of `rects` (given in the superview's coordinates) that fall within the view, in its coordinates.
std::vector<Rect> dirtyPartsOfView(View const& view, AffineTransform const& toSuperview, std::vector<Rect> const& rects)
{
    AffineTransform fromSuperview = toSuperview;
    if (!fromSuperview.invert())
        return {};
    std::vector<Rect> parts;
    for (auto const& rect : rects) {
        Rect part = fromSuperview.transformRect(rect).intersection(view.bounds());
        if (!part.isEmpty())
            parts.push_back(part);
    }
    return parts;
}

void drawTree(
    View& view, GraphicsContext& context, AffineTransform const& toSuperview, std::vector<Rect> const& dirtyInSuperview)
{
    if (view.isHidden())
        return;
    auto dirty = dirtyPartsOfView(view, toSuperview, dirtyInSuperview);
    if (dirty.empty())
        return;
    GraphicsStateSaver saved(context);
    context.concat(toSuperview);
    context.clipToRect(view.bounds());
    Rect bounding;
    for (auto const& part : dirty)
        bounding = bounding.unionWith(part);
    view.drawRect(context, bounding);
    // A copy, in case drawing adds or removes subviews.
    auto subviews = view.subviews();
    for (auto const& subview : subviews)
        drawTree(*subview, context, transformToSuperview(*subview, subview->frame().origin, view.isFlipped()), dirty);
}

} // namespace

void ViewRenderer::drawWindow(Window const& window, GraphicsContext& context, std::vector<Rect> const& dirtyRects)
{
    View* content = window.contentView();
    if (!content || dirtyRects.empty())
        return;
    GraphicsStateSaver saved(context);
    // Window coordinates run up from the bottom left of the content area.
    context.translateXBy(0, window.contentRect().height());
    context.scaleXBy(1, -1);
    BezierPath region;
    for (auto const& rect : dirtyRects)
        region.appendBezierPathWithRect(rect);
    context.addClip(region);
    drawTree(*content, context, transformToSuperview(*content, content->frame().origin, false), dirtyRects);
    window.dragImageOverlay().draw(context);
}

std::shared_ptr<Image> ViewRenderer::imageOfWindow(Window const& window)
{
    Size size = window.contentRect().size;
    auto image = Image::make(size, window.backingScaleFactor());
    image->setFlipped(true);
    ImageFocus focus(*image);
    drawWindow(window, focus.context(), {Rect(Point {}, size)});
    return image;
}

std::shared_ptr<Image> ViewRenderer::imageOfView(View& view, Rect rect, float pixelsPerPoint)
{
    // The view as a window's content: at the origin of y-up coordinates.
    AffineTransform toWindow = transformToSuperview(view, Point {}, false);
    Rect area = toWindow.transformRect(rect);
    auto image = Image::make(area.size, pixelsPerPoint);
    ImageFocus focus(*image);
    focus.context().translateXBy(-area.minX(), -area.minY());
    drawTree(view, focus.context(), toWindow, {area});
    return image;
}

} // namespace platform
