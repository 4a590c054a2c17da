/*
 * Checks that a sheet covers a window's content, keeps its panel centred at the top and holds back
 * clicks until it is ended. The fixture puts one click-counting button in the content; the tests
 * begin a sheet over it, then resize the content or send scripted clicks.
 */
#include <gtest/gtest.h>

#include "platform/controls/Button.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/panels/Sheet.h"
#include "platform/view/Window.h"

using namespace platform;

namespace {

class SheetTest : public testing::Test {
protected:
    SheetTest()
    {
        window->setContentView(content);
        button->setAction([this](Control&) { ++clicks; });
        content->addSubview(button);
    }

    std::shared_ptr<Window> window = Window::make(Rect(0, 0, 300, 200));
    std::shared_ptr<View> content = View::make(Rect(0, 0, 300, 200));
    std::shared_ptr<Button> button = Button::make(Rect(20, 20, 80, 22));
    std::shared_ptr<View> panel = View::make(Rect(0, 0, 100, 40));
    int clicks = 0;
};

} // namespace

TEST_F(SheetTest, ThePanelShowsCentredAtTheTopInFrontOfTheWholeContent)
{
    auto sheet = Sheet::begin(*window, panel);
    EXPECT_EQ(content->subviews().back().get(), sheet.get()) << "in front of every view";
    EXPECT_EQ(sheet->frame(), content->bounds());
    EXPECT_EQ(panel->superview(), sheet.get());
    // Across, (300 - 100) / 2 = 100. Window y grows upwards, so 200 is the top edge.
    EXPECT_EQ(sheet->convertPointToView(panel->frame().origin, nullptr), (Point {100, 200}))
        << "its top left corner at the top of the window, in the middle";
    content->setFrameSize(Size {500, 300});
    EXPECT_EQ(sheet->frame().size, (Size {500, 300})) << "it follows the content";
    EXPECT_EQ(panel->frame().origin.x, 200) << "and stays in the middle";
}

TEST_F(SheetTest, NothingBelowCanBeClickedUntilItEnds)
{
    auto sheet = Sheet::begin(*window, panel);
    // This is the button's centre, (60, 31) in the window and clear of the panel, so the sheet
    // around the panel must stop the click.
    EventScript(*window).click(*button, Point {40, 11}).dispatch();
    EXPECT_EQ(clicks, 0);
    sheet->end();
    EXPECT_FALSE(sheet->superview());
    // Ending twice must be harmless.
    sheet->end();
    EventScript(*window).click(*button, Point {40, 11}).dispatch();
    EXPECT_EQ(clicks, 1);
}
