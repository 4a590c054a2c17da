/*
 * Draws controls into images and compares single pixels, or counts of dark pixels, with the
 * colours ControlLook gives. Picture renders a view once and answers in the view's own
 * coordinates; looksLike and darkPixelsIn do the judging. States that exist only while the mouse
 * is down or a menu is open are seen through SnapshotHost: the control's modal loop waits for an
 * event, the host lets the test take its picture, then posts the event that ends the loop. So the
 * callback and the next event must be set before the script is dispatched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/ControlLook.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/PopUpMenuSession.h"
#include "platform/controls/ProgressIndicator.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Slider.h"
#include "platform/controls/TextField.h"
#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFocus.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/view/Window.h"
#include "platform/view/WindowHost.h"

using namespace platform;
using Pixel = BitmapImageRep::Pixel;

namespace {

// What a view looks like, at one pixel per point; sampled in the view's own y-up coordinates.
class Picture {
public:
    // Rendered once, here. A later change to the view doesn't show in this picture, so tests make
    // a new one after each change.
    explicit Picture(View& view)
        : _image(ViewRenderer::imageOfView(view, view.bounds()))
    {
    }
    Pixel at(float x, float y) const
    {
        // Image rows count from the top and view coordinates from the bottom. In a view 22 points
        // high, y = 0 is row 21 and y = 11 is row 10. Points outside the view aren't caught here.
        int row = int(_image->size().height) - 1 - int(std::floor(y));
        return _image->bestRepresentation()->pixelAt(int(std::floor(x)), row);
    }

private:
    std::shared_ptr<Image> _image;
};

Pixel pixelOf(Color const& color)
{
    // Rounds to the nearest step: a component of 0.5 is 127.5 and becomes 128.
    auto channel = [](double c) { return std::uint8_t(std::lround(c * 255)); };
    return Pixel {channel(color.redComponent()), channel(color.greenComponent()), channel(color.blueComponent()),
        channel(color.alphaComponent())};
}

// Qt may round a channel either way.
testing::AssertionResult looksLike(Pixel actual, Color const& color)
{
    Pixel expected = pixelOf(color);
    // Takes ints, so the difference of two 8-bit channels can be negative and doesn't wrap round.
    auto close = [](int a, int b) { return std::abs(a - b) <= 1; };
    if (close(actual.red, expected.red) && close(actual.green, expected.green) && close(actual.blue, expected.blue)
        && close(actual.alpha, expected.alpha))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " where " << expected << " was expected";
}

bool isDark(Pixel p)
{
    // The alpha test comes first because a clear pixel may have zero in all its colours and would
    // count as black. The sum stays below 384 when the average channel is below 128.
    return p.alpha > 128 && p.red + p.green + p.blue < 3 * 128;
}

// Text and marks are dark; faces, troughs and borders are not.
int darkPixelsIn(Picture const& picture, Rect area)
{
    // Samples one point in each step from the lower edges up to, but not including, the upper
    // ones. For Rect(20, 4, 40, 14) that is x 20 to 59 and y 4 to 17, 560 pixels.
    int n = 0;
    for (float x = area.minX(); x < area.maxX(); ++x)
        for (float y = area.minY(); y < area.maxY(); ++y)
            n += isDark(picture.at(x, y));
    return n;
}

// Lets a test look at a window while one of its modal loops waits, then gives the loop the next event.
class SnapshotHost : public WindowHost {
public:
    // Called at most once for each time it is set, with the control still in the middle of its
    // tracking.
    std::function<void(Window&)> whileWaiting;
    // The event that lets the waiting loop go on. A test whose control cares where the mouse is
    // released, or that waits for a key, sets its own.
    Event next = Event::mouse(EventType::LeftMouseUp, Point {});

    void invalidate(Rect) override { }
    void waitForEvents(Window& window, EventMask) override
    {
        if (whileWaiting)
            std::exchange(whileWaiting, nullptr)(window);
        // Posted on each wait; without an event to receive, the loop would go on waiting.
        window.postEvent(next);
    }
    void startPeriodicEvents(double, double) override { }
    void stopPeriodicEvents() override { }
};

class LookTest : public testing::Test {
protected:
    void SetUp() override
    {
        window->setContentView(content);
        auto owned = std::make_unique<SnapshotHost>();
        // The window takes ownership in the next step, so the plain pointer is taken first. It is
        // good for as long as the window keeps this host.
        host = owned.get();
        window->setHost(std::move(owned));
    }
    // Hands the view back in its own type, so a test can make it, add it and keep it in one
    // expression.
    template <typename V> std::shared_ptr<V> add(std::shared_ptr<V> view)
    {
        content->addSubview(view);
        return view;
    }

    std::shared_ptr<Window> window = Window::make(Rect(0, 0, 300, 200));
    std::shared_ptr<View> content = View::make();
    SnapshotHost* host = nullptr;
};

} // namespace

TEST_F(LookTest, AButtonShowsEachStateOnItsFace)
{
    auto button = add(Button::make(Rect(10, 10, 80, 22)));
    button->setTitle("Create");
    button->setButtonType(Button::Type::PushOnPushOff);
    // A spot near the left end, clear of the border at x = 0 and of the title, which is looked for
    // from x = 20 on.
    Point face {4, 11};

    EXPECT_TRUE(looksLike(Picture(*button).at(face.x, face.y), ControlLook::faceColor(ControlLook::Face::Normal)));
    EXPECT_TRUE(looksLike(Picture(*button).at(0, 11), ControlLook::borderColor(true))) << "a crisp one-point border";
    EXPECT_GT(darkPixelsIn(Picture(*button), Rect(20, 4, 40, 14)), 10) << "the title shows in the middle";

    Pixel pressed;
    host->whileWaiting = [&](Window&) { pressed = Picture(*button).at(face.x, face.y); };
    // Posted events carry window coordinates. The button starts at (10, 10), so the release at
    // (40, 11) is sent as (50, 21), inside the button, and the click counts.
    host->next = Event::mouse(EventType::LeftMouseUp, button->convertPointToView(Point {40, 11}, nullptr));
    // Only the press is scripted; the release comes from the host after the picture is taken.
    EventScript(*window).mouseDown(*button, Point {40, 11}).dispatch();
    EXPECT_TRUE(looksLike(pressed, ControlLook::faceColor(ControlLook::Face::Pressed)));

    // The later checks need a button that is on, so a click that didn't count ends the test here.
    ASSERT_TRUE(button->isOn());
    EXPECT_TRUE(looksLike(Picture(*button).at(face.x, face.y), ControlLook::faceColor(ControlLook::Face::On)));

    // The button is still on, so this also shows that the disabled face wins over the one for on.
    button->setEnabled(false);
    EXPECT_TRUE(looksLike(Picture(*button).at(face.x, face.y), ControlLook::faceColor(ControlLook::Face::Disabled)));
    EXPECT_TRUE(looksLike(Picture(*button).at(0, 11), ControlLook::borderColor(false)));
}

TEST_F(LookTest, AToggleShowsItsAlternateImageWhileOn)
{
    auto solid = [](Color color) {
        auto image = Image::make(Size {8, 8});
        // The focus directs drawing into the image and ends when the lambda returns, before the
        // image is used.
        ImageFocus focus(*image);
        focus.context().fillRect(Rect(0, 0, 8, 8), color);
        return image;
    };
    auto button = add(Button::make());
    button->setBezelStyle(Button::BezelStyle::RegularSquare);
    button->setButtonType(Button::Type::Toggle);
    button->setImage(solid(Color::colorWithDeviceRed(1, 0, 0, 1)));
    button->setAlternateImage(solid(Color::colorWithDeviceRed(0, 0, 1, 1)));
    button->sizeToFit();
    // Eight points of image and two on each side make 12, so the point (6, 6) sampled below lies
    // well inside the image.
    EXPECT_EQ(button->frame().size, (Size {12, 12})) << "the image and two points around it";
    EXPECT_EQ(Picture(*button).at(6, 6), (Pixel {255, 0, 0, 255}));
    button->performClick();
    EXPECT_EQ(Picture(*button).at(6, 6), (Pixel {0, 0, 255, 255}));
}

TEST_F(LookTest, TheHelpButtonIsARoundFaceWithAQuestionMark)
{
    auto button = add(Button::make(Rect(10, 10, 0, 0)));
    button->setBezelStyle(Button::BezelStyle::HelpButton);
    button->setControlSize(ControlSize::Mini);
    button->sizeToFit();
    float d = button->frame().width();
    Picture picture(*button);
    EXPECT_EQ(picture.at(0, 0).alpha, 0) << "round: the corners stay clear";
    Pixel edge = picture.at(0, d / 2);
    EXPECT_GT(edge.alpha, 200) << "the outline, antialiased";
    EXPECT_NEAR(edge.red, pixelOf(ControlLook::borderColor(true)).red, 20);
    EXPECT_TRUE(looksLike(picture.at(2, d / 2), ControlLook::faceColor(ControlLook::Face::Normal)));
    // The area is three points in from each side, which keeps the dark pixels to the mark and
    // leaves out the outline.
    EXPECT_GT(darkPixelsIn(picture, Rect(3, 3, d - 6, d - 6)), 3) << "the question mark";
}

TEST_F(LookTest, AVerticalSliderFillsFromTheBottomToItsKnob)
{
    auto slider = add(Slider::make(Rect(10, 10, 10, 80)));
    slider->setControlSize(ControlSize::Mini);
    slider->sizeToFit();
    float middle = slider->bounds().midX();
    Picture low(*slider);
    // At value zero the knob is at the bottom, so a point high up shows the empty trough.
    EXPECT_TRUE(looksLike(low.at(middle, 70), ControlLook::troughColor()));
    EXPECT_TRUE(
        looksLike(low.at(middle, slider->knobRect().midY()), ControlLook::faceColor(ControlLook::Face::Normal)));

    slider->setDoubleValue(1);
    Picture high(*slider);
    // With the knob at the top, the middle of the track is below it and must be filled.
    EXPECT_TRUE(looksLike(high.at(middle, 40), ControlLook::accentColor()));
    EXPECT_TRUE(looksLike(high.at(middle, 74), ControlLook::faceColor(ControlLook::Face::Normal))) << "knob at the top";

    Pixel knobWhileDragged;
    host->whileWaiting = [&](Window&) { knobWhileDragged = Picture(*slider).at(middle, slider->knobRect().midY()); };
    host->next = Event::mouse(EventType::LeftMouseUp, slider->convertPointToView(Point {middle, 40}, nullptr));
    // Pressed on the centre of the knob where it stands at value 1, so the picture shows the knob
    // while it is held.
    EventScript(*window).mouseDown(*slider, Point {middle, slider->knobRect().midY()}).dispatch();
    EXPECT_TRUE(looksLike(knobWhileDragged, ControlLook::faceColor(ControlLook::Face::Pressed)));
}

TEST_F(LookTest, ATextFieldShowsFocusSelectionCaretAndAlignment)
{
    auto field = add(TextField::make(Rect(10, 10, 100, 22)));
    // A fixed font keeps the width of the two digits the same on each machine, which the areas
    // below depend on.
    field->setFont(Font("DejaVu Sans", 12));
    field->setStringValue("88");
    EXPECT_TRUE(looksLike(Picture(*field).at(0, 11), ControlLook::borderColor(true)));
    EXPECT_GT(darkPixelsIn(Picture(*field), Rect(3, 4, 27, 14)), 0) << "left aligned";
    field->setAlignment(TextAlignment::Right);
    // The area now reaches to x = 59, far past where the text was, and must be empty. The digits
    // have to turn up from x = 70 on.
    EXPECT_EQ(darkPixelsIn(Picture(*field), Rect(3, 4, 57, 14)), 0);
    EXPECT_GT(darkPixelsIn(Picture(*field), Rect(70, 4, 27, 14)), 0) << "right aligned";

    window->makeFirstResponder(field.get());
    Picture focused(*field);
    EXPECT_TRUE(looksLike(focused.at(1, 11), ControlLook::accentColor())) << "the focus ring";
    float start = field->locationOfIndex(0);
    // Taking the focus selects the whole text, so the selection's background starts at the first
    // character.
    EXPECT_TRUE(looksLike(focused.at(start + 1, 5), ControlLook::selectedTextBackgroundColor()));

    // Turns the selection into a caret at its start; with text selected there would be no caret to
    // look for.
    EventScript(*window).keyDown("", KeyCode::LeftArrow).dispatch();
    ASSERT_TRUE(field->isCaretShown());
    EXPECT_TRUE(isDark(Picture(*field).at(std::round(start), 11))) << "the caret before the text";
}

TEST_F(LookTest, APopUpShowsItsSelectionAndItsOpenMenuTheHighlight)
{
    auto popUp = add(PopUpButton::make(Rect(40, 100, 100, 22)));
    popUp->addItemWithTitle("WAVE");
    popUp->addItemWithTitle("AIFF");
    popUp->sizeToFit();
    EXPECT_GE(popUp->frame().width(), popUp->font().sizeOfString("WAVE").width + PopUpButton::arrowAreaWidth());
    float arrows = popUp->frame().width() - PopUpButton::arrowAreaWidth();
    EXPECT_GT(darkPixelsIn(Picture(*popUp), Rect(arrows, 3, PopUpButton::arrowAreaWidth() - 2, 16)), 4);

    Pixel highlighted, plain;
    // Runs while the menu is open. The menu is drawn as part of the window's content, so one
    // picture of the content view shows both rows.
    host->whileWaiting = [&](Window& w) {
        Picture open(*w.contentView());
        Rect second = PopUpMenuSession::itemRectInWindow(*popUp, 1);
        Rect first = PopUpMenuSession::itemRectInWindow(*popUp, 0);
        // Three points in from the right end, past the short titles, so the colour is that of the
        // row and not of a letter.
        highlighted = open.at(second.maxX() - 3, second.midY());
        plain = open.at(first.maxX() - 3, first.midY());
    };
    // Closes the menu. The mouse is never released in this test, so without it the menu would stay
    // open.
    host->next = Event::key(EventType::KeyDown, "\x1b", KeyCode::Escape);
    Rect second = PopUpMenuSession::itemRectInWindow(*popUp, 1);
    // The press lands inside the pop-up, whose frame starts at (40, 100), and the drag moves the
    // highlight to the second row.
    EventScript(*window)
        .mouseDown(*content, Point {50, 110})
        .mouseDragged(*content, Point {second.midX(), second.midY()})
        .dispatch();
    EXPECT_TRUE(looksLike(highlighted, ControlLook::accentColor()));
    EXPECT_TRUE(looksLike(plain, ControlLook::backgroundColor()));
}

TEST_F(LookTest, AProgressBarFillsFromTheLeft)
{
    auto bar = add(ProgressIndicator::make(Rect(10, 10, 200, 12)));
    bar->setDoubleValue(50);
    Picture half(*bar);
    // The two samples are at a quarter and three quarters of the 200 points, so the fill must end
    // somewhere between them.
    EXPECT_TRUE(looksLike(half.at(50, 6), ControlLook::accentColor()));
    EXPECT_TRUE(looksLike(half.at(150, 6), ControlLook::troughColor()));
}

TEST_F(LookTest, AScrollViewShowsItsBorderScrollerKnobAndBackground)
{
    auto scrollView = add(ScrollView::make(Rect(10, 10, 200, 100)));
    scrollView->setBorderType(ScrollView::BorderType::Line);
    scrollView->setHasHorizontalScroller(true);
    // Twice as wide as the scroll view, so the knob covers only part of the slot and both colours
    // can be seen.
    scrollView->setDocumentView(View::make(Rect(0, 0, 400, 84)));
    Picture picture(*scrollView);
    EXPECT_TRUE(looksLike(picture.at(0, 50), ControlLook::borderColor(true)));
    EXPECT_TRUE(looksLike(picture.at(100, 60), ControlLook::backgroundColor()));
    Rect knob = scrollView->horizontalScroller().knobRect();
    // The knob's rectangle is in the scroller's coordinates; the one added on each axis steps over
    // the line border.
    EXPECT_TRUE(looksLike(picture.at(1 + knob.midX(), 1 + knob.midY()), ControlLook::scrollerKnobColor(false)));
    // The view is scrolled to its left end, so x = 190 lies past the knob, on the bare slot.
    EXPECT_TRUE(looksLike(picture.at(190, 1 + knob.midY()), ControlLook::slotColor()));
    scrollView->setDrawsBackground(false);
    // The document view draws nothing, so with the background off the picture is clear at that
    // point.
    EXPECT_EQ(Picture(*scrollView).at(100, 60).alpha, 0);
}
