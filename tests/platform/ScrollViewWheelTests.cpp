/*
 * Checks how far a single wheel or touchpad event moves the document inside a scroll view. Each
 * case builds a fresh scroll view and document, scrolls to y 200, sends one event and compares the
 * origin of the visible part. The expected origins count from that start, so it has to be set
 * after the document is installed and before the event is sent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/ScrollView.h"
#include "platform/controls/Scrolling.h"
#include "platform/event/Event.h"

using namespace platform;

namespace {

class FlippedView : public View {
public:
    using View::View;
    bool isFlipped() const override { return true; }
};

} // namespace

// A wheel scrolls by lines of the scroll view's line scroll, a touchpad by the points it reports.
TEST(ScrollViewWheel, ScrollsByLinesOrByPoints)
{
    // One line is worth 20 points here: three lines down take y from 200 to 200 - 60 = 140. In a
    // flipped document y grows downwards, so the same event gives 260.
    struct Case {
        char const* name;
        bool flipped;
        Event event;
        Point expectedOrigin; // of the visible part, from a start 200 points from either end
    };
    // clang-format off
    Case const cases[] = {
        {"a notch of three lines down",          false, Event::scrollWheel({}, 0, -3),            {0, 140}},
        {"half a notch up, a smooth wheel",      false, Event::scrollWheel({}, 0, 1.5f),          {0, 230}},
        {"a touchpad's 7 points down",           false, Event::preciseScrollWheel({}, 0, -7),     {0, 193}},
        {"down in a flipped document",           true,  Event::scrollWheel({}, 0, -3),            {0, 260}},
        {"touchpad down in a flipped document",  true,  Event::preciseScrollWheel({}, 0, -7.5f),  {0, 207.5f}},
        {"sideways, to the right",               false, Event::scrollWheel({}, -1, 0),            {20, 200}},
        {"past the end stops there",             false, Event::preciseScrollWheel({}, 0, 900),    {0, 500}},
    };
    // clang-format on
    for (auto const& c : cases) {
        auto scrollView = ScrollView::make(Rect(0, 0, 200, 100));
        scrollView->setHasVerticalScroller(true);
        scrollView->setHasHorizontalScroller(true);
        // The height sets the clamp of the last case: the visible part is 85 points high, not 100,
        // so the furthest origin is 585 - 85 = 500.
        std::shared_ptr<View> document
            = c.flipped ? std::make_shared<FlippedView>(Rect(0, 0, 400, 585)) : View::make(Rect(0, 0, 400, 585));
        scrollView->setDocumentView(document);
        scrollPoint(*document, Point {0, 200});
        scrollView->scrollWheel(c.event);
        EXPECT_EQ(scrollView->documentVisibleRect().origin, c.expectedOrigin) << c.name;
    }
}
