/*
 * Checks how a block container scrolls itself when a point lies near the edge of its visible part.
 * The fixture puts a large container into a small scroll view inside a window; tests set the
 * origin with scrollTo(), call scrollIfNeeded() directly or through stepsOfX(), and read the
 * origin back. The container can scroll to at most 700 across and 300 up, which is its size less
 * that of the view, and several expected values come from those limits.
 */
#include <gtest/gtest.h>

#include "containers/BTBlockContainer.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Scrolling.h"
#include "platform/view/Window.h"

using platform::Point;
using platform::Rect;

namespace {

// A container 1000 × 400 seen through a scroll view 300 × 100 without scrollers.
class ContainerScrollingTest : public testing::Test {
protected:
    ContainerScrollingTest()
    {
        window->setContentView(platform::View::make());
        window->contentView()->addSubview(scrollView);
        scrollView->setDocumentView(container);
    }
    Point visibleOrigin() const { return scrollView->documentVisibleRect().origin; }
    void scrollTo(Point origin) { platform::scrollPoint(*container, origin); }
    // Calls scrollIfNeeded with the point given relative to the visible part until it answers NO; the origins it
    // went through, the last one included.
    std::vector<float> stepsOfX(Point fromVisibleOrigin, int atMost)
    {
        std::vector<float> xs;
        for (int i = 0; i < atMost; ++i) {
            Point p {visibleOrigin().x + fromVisibleOrigin.x, visibleOrigin().y + fromVisibleOrigin.y};
            bool scrolled = container->scrollIfNeeded(p);
            xs.push_back(visibleOrigin().x);
            if (!scrolled)
                break;
        }
        return xs;
    }

    std::shared_ptr<platform::Window> window = platform::Window::make(Rect(0, 0, 600, 400));
    std::shared_ptr<platform::ScrollView> scrollView = platform::ScrollView::make(Rect(0, 0, 300, 100));
    std::shared_ptr<BTBlockContainer> container = BTBlockContainer::make(Rect(0, 0, 1000, 400));
};

TEST_F(ContainerScrollingTest, NearTheRightEdgeItStepsTwoPointsUntilTheFarEdgeShows)
{
    EXPECT_EQ(stepsOfX(Point {290, 50}, 3), (std::vector<float> {2, 4, 6}));
    scrollTo(Point {697, 0});
    // From 697 a full step gives 699, the next is cut to the limit of 700, and the third call
    // moves nothing.
    EXPECT_EQ(stepsOfX(Point {290, 50}, 5), (std::vector<float> {699, 700, 700}));
    EXPECT_EQ(visibleOrigin().y, 0) << "the other axis stays";
}

TEST_F(ContainerScrollingTest, NearTheLeftEdgeItStepsBackAndStopsAtZero)
{
    scrollTo(Point {5, 0});
    // The last step is cut from 2 to 1 so that the origin does not go below 0.
    EXPECT_EQ(stepsOfX(Point {10, 50}, 5), (std::vector<float> {3, 1, 0, 0}));
}

TEST_F(ContainerScrollingTest, AwayFromTheEdgesNothingScrolls)
{
    scrollTo(Point {100, 100});
    // The visible part spans 100 to 400 across and 100 to 200 up, so the first two points are 31
    // in from two edges each, just too far to scroll.
    for (Point p : {Point {131, 131}, Point {369, 169}, Point {250, 150}})
        EXPECT_FALSE(container->scrollIfNeeded(p)) << p.x << ", " << p.y;
    EXPECT_EQ(visibleOrigin(), (Point {100, 100}));
}

TEST_F(ContainerScrollingTest, BothAxesScrollAtOnceNearACorner)
{
    scrollTo(Point {100, 100});
    EXPECT_TRUE(container->scrollIfNeeded(Point {395, 105}));
    // The point is 5 from the right edge and 5 from the bottom, so x gains 2 and y loses 2.
    EXPECT_EQ(visibleOrigin(), (Point {102, 98}));
    scrollTo(Point {100, 298});
    EXPECT_TRUE(container->scrollIfNeeded(Point {105, 395}));
    EXPECT_EQ(visibleOrigin(), (Point {98, 300})) << "never past the top";
}

TEST_F(ContainerScrollingTest, WithinBothMarginsOfANarrowViewTheStepBackWins)
{
    scrollView->setFrameSize(platform::Size {50, 100});
    scrollTo(Point {100, 0});
    // The visible part spans 100 to 150, so 125 is 25 from both edges; the steps neither cancel
    // out nor go forward.
    EXPECT_TRUE(container->scrollIfNeeded(Point {125, 50}));
    EXPECT_EQ(visibleOrigin().x, 98);
}

TEST_F(ContainerScrollingTest, OnlyTheDocumentViewOfAScrollViewScrolls)
{
    auto loose = BTBlockContainer::make(Rect(0, 0, 1000, 400));
    window->contentView()->addSubview(loose);
    EXPECT_FALSE(loose->scrollIfNeeded(Point {990, 50}));

    auto nested = BTBlockContainer::make(Rect(0, 0, 1000, 400));
    container->addSubview(nested);
    // The same point would scroll the outer container, so its origin is checked as well.
    EXPECT_FALSE(nested->scrollIfNeeded(Point {290, 50})) << "inside the document view, but not it";
    EXPECT_EQ(visibleOrigin(), (Point {0, 0}));
}

} // namespace
