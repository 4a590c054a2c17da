/*
 * Checks which cursor belongs at a point of a view tree, and how the current cursor is kept. Small
 * views add one cursor rectangle each in resetCursorRects; CursorRects::gather collects them from
 * the content view down, and cursorAtPoint answers the one for a point, or nothing. The tests
 * gather anew after each change to the tree. The last test works on Cursor's static state, which
 * outlives a test, so it takes its host away and sets the arrow again before it ends.
 */
#include <gtest/gtest.h>

#include "platform/view/CursorHost.h"
#include "platform/view/CursorRects.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

using platform::Cursor;
using platform::CursorRects;
using platform::Point;
using platform::Rect;
using platform::View;

namespace {

// Shows a cursor over a rectangle of its own coordinates, as a block shows the resize cursor over its tab.
class CursorView : public View {
public:
    CursorView(Rect frame, Rect cursorRect, Cursor cursor)
        : View(frame)
        , _cursorRect(cursorRect)
        , _cursor(cursor)
    {
    }
    void resetCursorRects() override { addCursorRect(_cursorRect, _cursor); }

private:
    Rect _cursorRect;
    Cursor _cursor;
};

class FlippedCursorView : public CursorView {
public:
    using CursorView::CursorView;
    // With y running down from the top edge, the inherited rectangle at y 0 lies along the top of
    // the view.
    bool isFlipped() const override { return true; }
};

struct CursorHostRecorder : platform::CursorHost {
    std::vector<Cursor> shown;
    void cursorDidChange(Cursor const& cursor) override { shown.push_back(cursor); }
};

// A content view 400 × 300; a flipped view at (100, 100, 100, 50) with the resize cursor over its top 10
// points; a view at (150, 50, 100, 100) above it (added later) with the I-beam over all of it.
struct CursorTree : ::testing::Test {
    std::shared_ptr<platform::Window> window = platform::Window::make(Rect(0, 0, 400, 300));
    std::shared_ptr<View> content = View::make();
    std::shared_ptr<View> resizing = std::make_shared<FlippedCursorView>(
        Rect(100, 100, 100, 50), Rect(0, 0, 100, 10), Cursor::resizeLeftRightCursor());
    std::shared_ptr<View> text
        = std::make_shared<CursorView>(Rect(150, 50, 100, 100), Rect(0, 0, 100, 100), Cursor::IBeamCursor());

    CursorTree()
    {
        window->setContentView(content);
        // The order decides who is in front: the text view, added last, covers the resizing view
        // where x is 150 to 200 and y is 100 to 150.
        content->addSubview(resizing);
        content->addSubview(text);
    }
};

} // namespace

TEST_F(CursorTree, FrontmostRectangleUnderThePointerWins)
{
    struct Case {
        char const* name;
        Point point;
        std::optional<Cursor> expected;
    };
    // clang-format off
    Case const cases[] = {
        {"flipped view's top edge",     {120, 145}, Cursor::resizeLeftRightCursor()},
        {"flipped view below its rect", {120, 120}, std::nullopt},
        {"overlap: the later view",     {160, 145}, Cursor::IBeamCursor()},
        {"outside every view",          {10, 10},   std::nullopt},
    };
    // clang-format on
    auto rects = CursorRects::gather(*content);
    // The flipped rectangle covers y 140 to 150 of the content view, so y 145 hits it and y 120
    // misses it. At (160, 145) both rectangles match.
    for (auto const& c : cases)
        EXPECT_EQ(rects.cursorAtPoint(c.point), c.expected) << c.name;
}

TEST_F(CursorTree, HiddenAndClippedPartsShowNoCursor)
{
    text->setHidden(true);
    EXPECT_EQ(CursorRects::gather(*content).cursorAtPoint({160, 145}), Cursor::resizeLeftRightCursor());

    // Scrolled out of its superview, the rectangle is gone.
    auto clip = View::make(Rect(0, 200, 50, 50));
    content->addSubview(clip);
    // Y 40 to 50 of this view is y 240 to 250 of the content view, which holds the point (10,
    // 245).
    clip->addSubview(std::make_shared<CursorView>(Rect(0, 0, 50, 50), Rect(0, 40, 50, 10), Cursor::crosshairCursor()));
    EXPECT_EQ(CursorRects::gather(*content).cursorAtPoint({10, 245}), Cursor::crosshairCursor());
    // Lowering the bounds origin by 20 moves the contents up by 20: the rectangle goes to y 260 to
    // 270, past the clip's top edge at 250.
    clip->setBoundsOrigin({0, -20});
    EXPECT_EQ(CursorRects::gather(*content).cursorAtPoint({10, 245}), std::nullopt);
}

TEST(Cursor, SetMakesItCurrentAndTellsTheHost)
{
    CursorHostRecorder host;
    Cursor::setHost(&host);
    Cursor::closedHandCursor().set();
    Cursor::arrowCursor().set();
    // The recorder is a local, so the static host pointer must be cleared before it goes out of
    // scope.
    Cursor::setHost(nullptr);
    EXPECT_EQ(Cursor::currentCursor(), Cursor::arrowCursor());
    EXPECT_EQ(host.shown, (std::vector<Cursor> {Cursor::closedHandCursor(), Cursor::arrowCursor()}));
    Cursor::disappearingItemCursor().set();
    EXPECT_EQ(Cursor::currentCursor(), Cursor::disappearingItemCursor()) << "remembered without a host";
    Cursor::arrowCursor().set();
}
