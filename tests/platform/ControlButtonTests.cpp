/*
 * Drives a Button in an offscreen window with scripted mouse and key events, and counts the
 * actions it sends. The fixture's action also copies the button's state while it runs, so tests
 * can tell what the action saw from what is true afterwards. Further tests cover actions that
 * destroy their button, targets that have gone or are of another class, and the order in which a
 * text field and a button act on one click.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Button.h"
#include "platform/controls/TextField.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/view/Window.h"

using namespace platform;

namespace {

class ButtonTest : public testing::Test {
protected:
    // The button is 80 by 22 points, so the (40, 11) used by the tests is its centre in its own
    // coordinates.
    void SetUp() override
    {
        window->setContentView(content);
        button = Button::make(Rect(20, 20, 80, 22));
        content->addSubview(button);
        // Tests that need other behaviour set their own action or target in place of this one.
        button->setAction([this](Control& sender) {
            ++actions;
            EXPECT_EQ(&sender, button.get());
            // Copied during the call, since a look at the button after the click couldn't tell
            // whether the state changed before or after the action.
            stateSeenByAction = button->state();
        });
    }

    std::shared_ptr<Window> window = Window::make(Rect(0, 0, 300, 200));
    std::shared_ptr<View> content = View::make();
    std::shared_ptr<Button> button;
    int actions = 0;
    Button::State stateSeenByAction = Button::State::Off;
};

} // namespace

TEST_F(ButtonTest, AClickSendsTheActionOnceAndAReleaseOutsideSendsNothing)
{
    EventScript(*window).click(*button, Point {40, 11}).dispatch();
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->state(), Button::State::Off) << "a momentary button keeps its state";

    // The button is 80 points wide, so x = 200 is outside. Both the drag and the release happen
    // there, and the count must stay at 1.
    EventScript(*window)
        .mouseDown(*button, Point {40, 11})
        .mouseDragged(*button, Point {200, 11})
        .mouseUp(*button, Point {200, 11})
        .dispatch();
    EXPECT_EQ(actions, 1);

    EventScript(*window)
        .mouseDown(*button, Point {40, 11})
        .mouseDragged(*button, Point {200, 11})
        .mouseDragged(*button, Point {10, 5})
        .mouseUp(*button, Point {10, 5})
        .dispatch();
    EXPECT_EQ(actions, 2) << "coming back inside before the release still clicks";
}

TEST_F(ButtonTest, OnOffButtonsFlipTheirStateBeforeTheActionRuns)
{
    for (auto type : {Button::Type::Toggle, Button::Type::PushOnPushOff}) {
        button->setButtonType(type);
        // Gives both types the same start: the first click turns the button on, the second turns
        // it off. Two clicks for each of two types make the four actions counted at the end.
        button->setState(Button::State::Off);
        EventScript(*window).click(*button, Point {40, 11}).dispatch();
        EXPECT_EQ(button->state(), Button::State::On);
        EXPECT_EQ(stateSeenByAction, Button::State::On);
        EventScript(*window).click(*button, Point {40, 11}).dispatch();
        EXPECT_EQ(button->state(), Button::State::Off);
    }
    EXPECT_EQ(actions, 4);
}

TEST_F(ButtonTest, ADisabledButtonIgnoresTheMouse)
{
    button->setButtonType(Button::Type::Toggle);
    button->setEnabled(false);
    EventScript(*window).click(*button, Point {40, 11}).dispatch();
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(button->state(), Button::State::Off);
    // The click consists of a press and a release. An ignored press must not leave its release in
    // the queue, where another view would receive it.
    EXPECT_EQ(window->queuedEventCount(), 0u) << "the release is not left behind for anyone else";
}

TEST_F(ButtonTest, AnActionMayRemoveTheButton)
{
    button->setAction([this](Control& sender) {
        ++actions;
        // The superview's reference goes first and the fixture's own next, both while the click is
        // still being handled. The sender isn't touched after that.
        sender.removeFromSuperview();
        button.reset();
    });
    // Aimed through the content view, because the button is gone by the end. The button starts at
    // (20, 20), so (40, 31) is (20, 11) inside it.
    EventScript(*window).click(*content, Point {40, 31}).dispatch();
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(content->subviews().empty());
}

TEST_F(ButtonTest, ATargetIsNotKeptAliveAndMayBeHandedOverAsAPlainView)
{
    // A view with an action of its own, so that it can be handed over both as its own class and as
    // a plain view.
    struct Player : View {
        int clicks = 0;
        void changePlayingState(Control&) { ++clicks; }
    };
    auto player = std::make_shared<Player>();
    button->setTarget(player, &Player::changePlayingState);
    button->performClick();
    EXPECT_EQ(player->clicks, 1);
    // The test's own pointer is the only one counted, so the button holds its target without
    // owning it.
    EXPECT_EQ(player.use_count(), 1);

    std::shared_ptr<View> asView = player;
    // The pointer's declared type no longer says that this is a Player, so the method can be
    // called only after the object's real class is checked at run time.
    button->setTarget(asView, &Player::changePlayingState);
    button->performClick();
    EXPECT_EQ(player->clicks, 2);
    // The content is a plain view without this method, which is the case where that check has to
    // fail quietly.
    button->setTarget(content, &Player::changePlayingState);
    button->performClick(); // a view of another class: nothing is sent

    button->setTarget(player, &Player::changePlayingState);
    // Two owning pointers exist by now, and the target goes away only when both are dropped.
    player.reset();
    asView.reset();
    button->performClick(); // the target is gone: nothing is sent
}

TEST_F(ButtonTest, TheStateIsTheValue)
{
    button->setDoubleValue(1);
    EXPECT_TRUE(button->isOn());
    EXPECT_EQ(button->doubleValue(), 1);
    button->setDoubleValue(0);
    EXPECT_EQ(button->state(), Button::State::Off);
}

TEST_F(ButtonTest, AClickTakesWhatWasTypedInAFieldBeforeItActs)
{
    auto field = TextField::make(Rect(20, 100, 60, 22));
    content->addSubview(field);
    std::vector<std::string> order;
    field->setAction([&](Control&) { order.push_back("duration " + field->stringValue()); });
    button->setAction([&](Control&) { order.push_back("create"); });
    // The key goes to the first responder, so the field must have the focus before the 3 is typed.
    window->makeFirstResponder(field.get());
    EventScript(*window).keyDown("3").click(*button, Point {40, 11}).dispatch();
    // The press on the button has to end the editing first. In the other order the button's action
    // would work with the duration from before the typing.
    EXPECT_EQ(order, (std::vector<std::string> {"duration 3", "create"}));
    EXPECT_FALSE(field->isEditing());
}
