/*
 * Checks how a scroll view lays out its clip view and scrollers and keeps the document's position
 * and the scrollers' values in step. The position changes through scrollPoint, the wheel, the
 * mouse on a scroller, or a document that shrinks, and documentVisibleRect shows the outcome in
 * document coordinates. A scroller's value is the position divided by the distance that can be
 * scrolled, and its knob proportion is the visible share of the document. The final tests cover
 * the vertical direction, where a flipped and an unflipped document start at opposite ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/ClipView.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Scroller.h"
#include "platform/controls/Scrolling.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/view/Window.h"

using namespace platform;

namespace {

// Stands for a document that is laid out from the top down, with y growing downwards.
class FlippedView : public View {
public:
    using View::View;
    bool isFlipped() const override { return true; }
};

constexpr float s = 15; // a regular scroller's width

// A canvas-like document, wider than its scroll view, with a horizontal scroller only.
class ScrollViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        window->setContentView(content);
        content->addSubview(scrollView);
        scrollView->setHasHorizontalScroller(true);
        scrollView->setDocumentView(document);
    }
    Rect visible() const { return scrollView->documentVisibleRect(); }

    std::shared_ptr<Window> window = Window::make(Rect(0, 0, 400, 300));
    std::shared_ptr<View> content = View::make();
    std::shared_ptr<ScrollView> scrollView = ScrollView::make(Rect(0, 0, 200, 100));
    // Exactly as tall as the space above the scroller, so there is nothing to scroll vertically;
    // sideways there are 500 - 200 = 300 points.
    std::shared_ptr<View> document = View::make(Rect(0, 0, 500, 100 - s));
};

} // namespace

TEST(Scroller, WidthsOfTheControlSizes)
{
    EXPECT_EQ(Scroller::scrollerWidthForControlSize(ControlSize::Regular), s);
    // The smaller widths are checked by their order, not by fixed values.
    EXPECT_LT(Scroller::scrollerWidthForControlSize(ControlSize::Small), s);
    EXPECT_LT(Scroller::scrollerWidthForControlSize(ControlSize::Mini),
        Scroller::scrollerWidthForControlSize(ControlSize::Small));
}

TEST_F(ScrollViewTest, TilesTheClipViewBesideTheScrollersThatShow)
{
    // The scroller takes 15 points at the bottom, which leaves the clip view 85 of 100.
    EXPECT_EQ(scrollView->contentView().frame(), Rect(0, s, 200, 100 - s));
    EXPECT_EQ(scrollView->horizontalScroller().frame(), Rect(0, 0, 200, s));
    EXPECT_EQ(scrollView->horizontalScroller().superview(), scrollView.get());
    // The vertical scroller can be reached before it shows, but it is in no view yet.
    EXPECT_EQ(scrollView->verticalScroller().superview(), nullptr);

    scrollView->setHasVerticalScroller(true);
    EXPECT_EQ(scrollView->contentSize(), (Size {200 - s, 100 - s}));
    EXPECT_EQ(scrollView->verticalScroller().frame(), Rect(200 - s, s, s, 100 - s));

    scrollView->horizontalScroller().setControlSize(ControlSize::Small);
    float small = Scroller::scrollerWidthForControlSize(ControlSize::Small);
    // Changing the control size lays the scroll view out again without a further call.
    EXPECT_EQ(scrollView->contentSize(), (Size {200 - s, 100 - small})) << "room for a smaller scroller";
    scrollView->horizontalScroller().setControlSize(ControlSize::Regular);

    scrollView->setBorderType(ScrollView::BorderType::Line);
    scrollView->setFrameSize(Size {300, 200});
    // A border of 1 on each side leaves 298 × 198, and the scrollers take 15 more each way: (1,
    // 16, 283, 183).
    EXPECT_EQ(scrollView->contentView().frame(), Rect(1, 1 + s, 298 - s, 198 - s));
}

TEST_F(ScrollViewTest, ScrollPointMakesThePointTheVisibleOriginAsFarAsTheDocumentReaches)
{
    struct Case {
        Point point;
        Rect expected;
        double scrollerValue;
    };
    // clang-format off
    Case const cases[] = {
        {{100, 0},  {100, 0, 200, 85}, 1.0 / 3},
        {{400, 30}, {300, 0, 200, 85}, 1},
        {{-20, -5}, {0, 0, 200, 85},   0},
    };
    // clang-format on
    for (auto const& c : cases) {
        // The position is held between 0 and 300, so 400 becomes 300 and -20 becomes 0, and the y
        // of 30 has no effect. The scroller's value is x / 300, giving 1/3 for 100.
        scrollPoint(*document, c.point);
        EXPECT_EQ(visible(), c.expected) << c.point;
        EXPECT_DOUBLE_EQ(scrollView->horizontalScroller().doubleValue(), c.scrollerValue) << c.point;
    }
    // 200 of 500 points are visible.
    EXPECT_FLOAT_EQ(scrollView->horizontalScroller().knobProportion(), 0.4f);
}

TEST_F(ScrollViewTest, ScrolledContentIsShownAndHitWhereItMoved)
{
    auto block = View::make(Rect(150, 10, 50, 50));
    document->addSubview(block);
    scrollPoint(*document, Point {100, 0});
    // In window coordinates the block has moved left by the scroll position, 150 - 100 = 50, and
    // sits 15 higher than in the document because of the scroller below.
    EXPECT_EQ(block->convertPointToView(Point {}, nullptr), (Point {50, 10 + s}));
    EXPECT_EQ(content->hitTest(Point {60, 40}), block.get());
    EXPECT_EQ(content->hitTest(Point {60, 5}), &scrollView->horizontalScroller()) << "the document is clipped";
    EXPECT_EQ(enclosingScrollView(*block), scrollView.get());
    EXPECT_EQ(enclosingScrollView(*content), nullptr);
}

TEST_F(ScrollViewTest, ADocumentThatShrinksPullsTheScrollPositionBack)
{
    scrollPoint(*document, Point {300, 0});
    document->setFrameSize(Size {250, 85});
    // A width of 250 leaves 50 points to scroll, so the old position of 300 is pulled back to 50.
    EXPECT_EQ(visible(), Rect(50, 0, 200, 85));
    document->setFrameSize(Size {120, 85});
    EXPECT_EQ(visible(), Rect(0, 0, 120, 85)) << "the visible part of a short document is all of it";
    EXPECT_EQ(scrollView->horizontalScroller().knobProportion(), 1.0f);
    EXPECT_FALSE(scrollView->horizontalScroller().isUsable());
}

TEST_F(ScrollViewTest, ADocumentThatFollowsTheWidthGrowsWithTheScrollView)
{
    document->setFrameSize(Size {200, 85});
    document->setAutoresizingMask(Autoresizing::WidthSizable);
    // The clip view grows from 200 to 260 and the document takes on the same 60 points. Its height
    // stays, as the mask names the width alone.
    scrollView->setFrameSize(Size {260, 100});
    EXPECT_EQ(document->frame().size, (Size {260, 85}));
}

TEST_F(ScrollViewTest, DraggingTheKnobOrPressingBesideItScrolls)
{
    // The slot is 196 long and the knob 40 % of it: 78.4 long, 117.6 of travel.
    auto& scroller = scrollView->horizontalScroller();
    Rect knob = scroller.knobRect();
    ASSERT_FLOAT_EQ(knob.width(), 78.4f);
    // The release counts as well: 58.8 is half of the knob's travel and so scrolls half of 300. It
    // happens above the scroller, which is 15 high, so a drag goes on once it has left the
    // scroller.
    EventScript(*window)
        .mouseDown(scroller, Point {knob.midX(), 7})
        .mouseDragged(scroller, Point {knob.midX() + 30, 7})
        .mouseUp(scroller, Point {knob.midX() + 58.8f, 50})
        .dispatch();
    EXPECT_NEAR(visible().minX(), 150, 1e-3);

    // A page is the visible 200 points: 150 + 200 is held at 300, and the click on the left goes
    // back to 100.
    EventScript(*window).click(scroller, Point {190, 7}).dispatch();
    EXPECT_EQ(visible().minX(), 300) << "a page to the right, as far as the end";
    EventScript(*window).click(scroller, Point {10, 7}).dispatch();
    EXPECT_NEAR(visible().minX(), 100, 1e-3) << "a page back";
}

TEST_F(ScrollViewTest, TheWheelScrollsSidewaysWhenThereIsOnlyAHorizontalScroller)
{
    // The movement is purely vertical, but with no vertical scroller it is applied to x. It
    // travels through the window's queue and reaches the scroll view by its location.
    window->postEvent(Event::scrollWheel(Point {100, 50}, 0, -3));
    window->dispatchQueuedEvents();
    EXPECT_EQ(visible().minX(), 60) << "three lines of 20 points";
}

TEST(ScrollViewFlipped, AFlippedDocumentStartsAtItsTopAndScrollsDown)
{
    auto scrollView = ScrollView::make(Rect(0, 0, 200, 100));
    scrollView->setHasVerticalScroller(true);
    // 400 points high in a view of 100 leaves 300 to scroll, so the 60 points of the wheel below
    // give a value of 60 / 300 = 0.2.
    auto toolbox = std::make_shared<FlippedView>(Rect(0, 0, 200 - s, 400));
    scrollView->setDocumentView(toolbox);
    EXPECT_TRUE(scrollView->contentView().isFlipped());
    EXPECT_EQ(scrollView->documentVisibleRect(), Rect(0, 0, 185, 100));
    EXPECT_EQ(scrollView->verticalScroller().doubleValue(), 0) << "at the top";
    scrollView->scrollWheel(Event::scrollWheel(Point {}, 0, -3));
    EXPECT_EQ(scrollView->documentVisibleRect(), Rect(0, 60, 185, 100));
    EXPECT_DOUBLE_EQ(scrollView->verticalScroller().doubleValue(), 0.2);
    auto top = View::make(Rect(0, 60, 10, 10));
    toolbox->addSubview(top);
    // The small view is not flipped itself, so y = 10 is its top edge. That edge lies at 60 in the
    // document, just where the visible part begins, and the scroll view's top is y = 100.
    EXPECT_EQ(top->convertPointToView(Point {0, 10}, scrollView.get()), (Point {0, 100})) << "its top edge at the top";
}

TEST(ScrollViewFlipped, AnUnflippedTallDocumentStartsAtItsBottom)
{
    auto scrollView = ScrollView::make(Rect(0, 0, 200, 100));
    scrollView->setHasVerticalScroller(true);
    scrollView->setDocumentView(View::make(Rect(0, 0, 185, 400)));
    EXPECT_EQ(scrollView->documentVisibleRect(), Rect(0, 0, 185, 100));
    EXPECT_EQ(scrollView->verticalScroller().doubleValue(), 1) << "the scroller's 0 is the top";
    // Sets the value and sends the action as a user's move would. The top of the document is at
    // 400 - 100 = 300, because y grows upwards here.
    scrollView->verticalScroller().setDoubleValue(0);
    scrollView->verticalScroller().sendAction();
    EXPECT_EQ(scrollView->documentVisibleRect(), Rect(0, 300, 185, 100));
}
