/*
 * Sends scripted key events to a window and checks which view takes the focus. The fixture builds
 * its fields first, then its constructor puts them into the content view among views that Tab has
 * to pass over; the loop the tests expect follows the order in which the views were added. A
 * field's action appends its text to a shared list, which shows a test what was sent when the
 * focus moved on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/TextField.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/view/Window.h"

using namespace platform;

namespace {

// Fields a, b (inside a group) and c take the keys in turn; a label, a hidden field and a disabled one don't.
struct KeyViewLoop : ::testing::Test {
    std::shared_ptr<Window> window = Window::make(Rect(0, 0, 300, 200));
    std::shared_ptr<TextField> a = field("a", Rect(10, 160, 100, 22));
    // This frame is in the group's coordinates, so its zero origin lies at the group's own (10,
    // 100) in the content.
    std::shared_ptr<TextField> b = field("b", Rect(0, 0, 100, 22));
    std::shared_ptr<TextField> c = field("c", Rect(10, 40, 100, 22));
    std::vector<std::string> sent;

    KeyViewLoop()
    {
        auto content = View::make();
        window->setContentView(content);
        content->addSubview(a);
        content->addSubview(TextField::labelWithString("label"));
        auto hidden = field("hidden", Rect(10, 130, 100, 22));
        hidden->setHidden(true);
        content->addSubview(hidden);
        auto group = View::make(Rect(10, 100, 120, 30));
        group->addSubview(b);
        content->addSubview(group);
        auto disabled = field("disabled", Rect(10, 70, 100, 22));
        disabled->setEnabled(false);
        content->addSubview(disabled);
        content->addSubview(c);
    }
    std::shared_ptr<TextField> field(std::string text, Rect frame)
    {
        auto f = TextField::make(frame);
        f->setStringValue(text);
        // Captures this and not the list, because a, b and c are built before sent is; the list is
        // touched when an action runs.
        f->setAction([this](Control& sender) { sent.push_back(static_cast<TextField&>(sender).stringValue()); });
        return f;
    }
    void tab(uint32_t flags = 0) { EventScript(*window).keyDown("\t", KeyCode::Tab, flags).dispatch(); }
};

} // namespace

TEST_F(KeyViewLoop, TabAndShiftTabGoRoundTheFieldsInTheOrderOfTheViews)
{
    EXPECT_EQ(window->keyViewLoop(), (std::vector<View*> {a.get(), b.get(), c.get()}));
    struct Case {
        char const* name;
        // The window itself as the start means that no field has the focus: Tab then enters the
        // loop at a, Shift+Tab at c.
        Responder* from;
        uint32_t flags;
        Responder* expected;
    };
    // clang-format off
    Case const cases[] = {
        {"Tab from the window",       window.get(), 0,                   a.get()},
        {"Shift+Tab from the window", window.get(), ModifierFlag::Shift, c.get()},
        {"into a group",              a.get(),      0,                   b.get()},
        {"past the disabled field",   b.get(),      0,                   c.get()},
        {"round from the last",       c.get(),      0,                   a.get()},
        {"back round from the first", a.get(),      ModifierFlag::Shift, c.get()},
        {"back into the group",       c.get(),      ModifierFlag::Shift, b.get()},
    };
    // clang-format on
    for (auto const& x : cases) {
        // Sets the start afresh, so that no case depends on where the one before it ended.
        window->makeFirstResponder(x.from);
        tab(x.flags);
        EXPECT_EQ(window->firstResponder(), x.expected) << x.name;
    }
}

TEST_F(KeyViewLoop, TabSendsWhatWasTypedAndSelectsTheNextFieldsText)
{
    window->makeFirstResponder(a.get());
    EventScript(*window).keyDown("A").dispatch();
    tab();
    // The field held "a" and typing gave "A" alone, so taking the focus had selected the old text
    // for the key to replace.
    EXPECT_EQ(sent, (std::vector<std::string> {"A"}));
    EXPECT_TRUE(b->isEditing());
    EXPECT_EQ(b->editor().selectedText(), "b");
    EventScript(*window).keyDown("\t", KeyCode::Tab, ModifierFlag::Command).dispatch();
    EXPECT_EQ(window->firstResponder(), b.get()) << "Ctrl+Tab is no Tab";
}
