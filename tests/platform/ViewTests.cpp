/*
 * Checks the view tree: converting coordinates, clipping, hit testing, the order of subviews,
 * links to window and superview, resizing and dirty regions. The tests share one small tree of
 * content, child and flipped grandchild, built anew for each test. Coordinates go up through the
 * superviews to the window, and a null view in a conversion means the window. The fixture keeps
 * its own pointers to the views, so a view taken out of the tree stays alive for the checks that
 * follow.
 */
#include <gtest/gtest.h>

#include "platform/notify/NotificationCenter.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

using platform::Ordering;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::View;

namespace {

class FlippedView : public View {
public:
    using View::View;
    bool isFlipped() const override { return true; }
};

// A window 400 × 300 with a content view, an unflipped child at (100, 50, 200, 100)
// and, inside it, a flipped grandchild at (10, 20, 50, 40).
struct ViewTree : ::testing::Test {
    std::shared_ptr<platform::Window> window = platform::Window::make(Rect(0, 0, 400, 300));
    // Made without a frame; as the window's content view it fills the 400 × 300, which the hit
    // tests rely on.
    std::shared_ptr<View> content = View::make();
    std::shared_ptr<View> child = View::make(Rect(100, 50, 200, 100));
    std::shared_ptr<View> flipped = std::make_shared<FlippedView>(Rect(10, 20, 50, 40));

    ViewTree()
    {
        window->setContentView(content);
        content->addSubview(child);
        child->addSubview(flipped);
    }
};

} // namespace

TEST_F(ViewTree, ConversionsThroughFlippedAndScrolledViews)
{
    EXPECT_EQ(child->convertPointToView(Point {0, 0}, nullptr), (Point {100, 50}));
    // The flipped view's origin is its top left: 20 + 40 up in the child.
    EXPECT_EQ(flipped->convertPointToView(Point {0, 0}, child.get()), (Point {10, 60}));
    // In the flipped view y 40 is the bottom edge: 20 + 40 - 40 = 20 in the child, then 50 + 20 =
    // 70 in the window. Across, 100 + 10 + 5 = 115.
    EXPECT_EQ(flipped->convertPointToView(Point {5, 40}, nullptr), (Point {115, 70}));
    EXPECT_EQ(flipped->convertPointFromView(Point {115, 70}, nullptr), (Point {5, 40}));
    // A rectangle's origin changes corner on the way out of a flipped view. Its top at child y 60
    // and height 10 put the lower edge at 50, so at 100 in the window.
    EXPECT_EQ(flipped->convertRectToView(Rect(0, 0, 10, 10), nullptr), Rect(110, 100, 10, 10));
    EXPECT_EQ(child->convertRectFromView(Rect(0, 0, 10, 10), flipped.get()), Rect(10, 50, 10, 10));

    // Scrolling the child by moving its bounds origin moves what it shows, not where it is.
    child->setBoundsOrigin(Point {30, 5});
    EXPECT_EQ(child->convertPointToView(Point {30, 5}, nullptr), (Point {100, 50}));
    // The point is (10, 60) in the child. Less the bounds origin (30, 5) that is (-20, 55), and
    // adding the child's position (100, 50) gives (80, 105).
    EXPECT_EQ(flipped->convertPointToView(Point {0, 0}, nullptr), (Point {80, 105}));
    EXPECT_EQ(child->visibleRect(), Rect(30, 5, 200, 100));
}

TEST_F(ViewTree, VisibleRectIsClippedByAncestors)
{
    auto wide = View::make(Rect(150, -10, 100, 100));
    child->addSubview(wide);
    // The child is 200 wide and 100 high, so of this view x 150 to 200 and y 0 to 90 remain. In
    // its own coordinates that starts at y 10, since its lowest 10 points hang below the child.
    EXPECT_EQ(wide->visibleRect(), Rect(0, 10, 50, 90));
}

TEST_F(ViewTree, HitTestingFindsTheDeepestVisibleViewAndSkipsHiddenOnes)
{
    // This point lies exactly on the grandchild's lower edge, y 20 in the child, and still counts
    // as inside.
    EXPECT_EQ(content->hitTest(Point {115, 70}), flipped.get());
    EXPECT_EQ(content->hitTest(Point {101, 51}), child.get());
    EXPECT_EQ(content->hitTest(Point {5, 5}), content.get());
    EXPECT_EQ(content->hitTest(Point {401, 5}), nullptr);
    flipped->setHidden(true);
    EXPECT_EQ(content->hitTest(Point {115, 70}), child.get()) << "a hidden view is not hit";
    child->setHidden(true);
    EXPECT_EQ(content->hitTest(Point {115, 70}), content.get()) << "nor are the subviews of a hidden view";
    EXPECT_TRUE(flipped->isHiddenOrHasHiddenAncestor());
    EXPECT_EQ(flipped->frame(), Rect(10, 20, 50, 40)) << "hiding keeps the frame";
}

TEST_F(ViewTree, SubviewsAreOrderedAndInsertedBelowOrAboveASibling)
{
    auto a = View::make(), b = View::make(), c = View::make();
    auto parent = View::make();
    parent->addSubview(a);
    parent->addSubview(c);
    parent->addSubview(b, Ordering::Below, c.get());
    // Below with no sibling means behind all the others, so this view takes index 0 and the order
    // is new, a, b, c.
    parent->addSubview(View::make(), Ordering::Below, nullptr);
    auto const& subviews = parent->subviews();
    ASSERT_EQ(subviews.size(), 4u);
    EXPECT_EQ(subviews[1], a);
    EXPECT_EQ(subviews[2], b);
    EXPECT_EQ(subviews[3], c);
    parent->addSubview(a, Ordering::Above, c.get());
    EXPECT_EQ(parent->subviews().back(), a) << "adding a subview again moves it";
    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_EQ(parent->subviews().size(), 3u);
}

TEST_F(ViewTree, WindowAndSuperviewFollowTheTree)
{
    EXPECT_EQ(flipped->window(), window.get());
    // Only the link between child and content is cut. The grandchild loses its window through the
    // child but keeps its superview.
    child->removeFromSuperview();
    EXPECT_EQ(flipped->window(), nullptr);
    EXPECT_EQ(flipped->superview(), child.get());
    {
        // The inner scope destroys this parent while the fixture still holds the child, whose
        // superview must then be null and not dangling.
        auto parent = View::make();
        parent->addSubview(child);
    }
    EXPECT_EQ(child->superview(), nullptr) << "a destroyed superview lets go of subviews kept elsewhere";
}

TEST_F(ViewTree, FrameChangesPostOnceAndAutoresizeSubviews)
{
    int posts = 0;
    auto observation = platform::NotificationCenter::defaultCenter().addObserver(
        View::frameDidChangeNotification, child.get(), [&](auto const&) { ++posts; });
    // clang-format off
    struct Case { char const* name; uint32_t mask; Rect expected; };
    using namespace platform::Autoresizing;
    // The child grows by 100 across and 50 upwards. With height and top margin both flexible, the
    // 50 is shared by their sizes: height 40 and margin 100 - 20 - 40 = 40 take 25 each, which
    // makes the height 65.
    Case const cases[] = {
        {"fixed",              NotSizable,                 Rect(10, 20, 50, 40)},
        {"width sizable",      WidthSizable,               Rect(10, 20, 150, 40)},
        {"left margin",        MinXMargin,                 Rect(110, 20, 50, 40)},
        {"height and top",     HeightSizable | MaxYMargin, Rect(10, 20, 50, 65)},
    };
    // clang-format on
    for (auto const& c : cases) {
        // The child is reset first, because that may resize the grandchild under the previous
        // case's mask; setting the grandchild's frame afterwards corrects it. The count is cleared
        // last, so only the resize under test is counted.
        child->setFrame(Rect(100, 50, 200, 100));
        flipped->setFrame(Rect(10, 20, 50, 40));
        flipped->setAutoresizingMask(c.mask);
        posts = 0;
        child->setFrame(Rect(90, 40, 300, 150));
        EXPECT_EQ(posts, 1) << c.name << ": one notification for origin and size together";
        EXPECT_EQ(flipped->frame(), c.expected) << c.name << ": shares in proportion to the flexible parts";
    }
    child->setAutoresizesSubviews(false);
    flipped->setAutoresizingMask(WidthSizable);
    flipped->setFrame(Rect(10, 20, 50, 40));
    // The mask would let the width change, so only the switched-off resizing keeps the frame.
    child->setFrameSize(Size {10, 10});
    EXPECT_EQ(flipped->frame(), Rect(10, 20, 50, 40));
}

TEST_F(ViewTree, DirtyRegionsAreCollectedInWindowCoordinates)
{
    // Empties the list first, so that regions left from building the tree are not counted.
    window->takeDirtyRects();
    flipped->setNeedsDisplayInRect(Rect(0, 0, 10, 10));
    ASSERT_EQ(window->dirtyRects().size(), 1u);
    EXPECT_EQ(window->dirtyRects()[0], Rect(110, 100, 10, 10));
    flipped->setNeedsDisplayInRect(Rect(2, 2, 4, 4));
    EXPECT_EQ(window->dirtyRects().size(), 1u) << "a region inside a dirty one adds nothing";
    child->setHidden(true);
    // Taken again after hiding, so that only what the grandchild adds could show up. It is not
    // hidden itself; its superview is.
    window->takeDirtyRects();
    flipped->setNeedsDisplay();
    EXPECT_TRUE(window->dirtyRects().empty()) << "hidden views need no drawing";
}
