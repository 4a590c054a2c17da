#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/TextField.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/view/Window.h"

// Records every edit it hears of, and can answer one the way a loop count field does.
class RecordingDelegate : public platform::TextFieldDelegate {
public:
    void controlTextDidChange(platform::TextField& field) override
    {
        seen.push_back(field.stringValue());
        if (reaction)
            reaction(field);
    }
    std::vector<std::string> seen;
    std::function<void(platform::TextField&)> reaction;
};

// A superview that notes the keys its subviews pass along, and passes them on.
class KeyCatcher : public platform::View {
public:
    void keyDown(platform::Event const& event) override
    {
        keys.push_back(event.characters());
        View::keyDown(event);
    }
    std::vector<std::string> keys;
};

// A window with one field holding "2", its delegate and the values its action sent.
class TextFieldEditing : public testing::Test {
protected:
    void SetUp() override
    {
        window->setContentView(content);
        field = platform::TextField::make(platform::Rect(10, 10, 100, 22));
        content->addSubview(field);
        field->setStringValue("2");
        field->setDelegate(delegate);
        field->setAction([this](platform::Control&) { actions.push_back(field->stringValue()); });
    }
    platform::EventScript keys() { return platform::EventScript(*window); }
    void focus() { ASSERT_TRUE(window->makeFirstResponder(field.get())); }
    // Gives the field the keys with the caret at a position.
    void focusWithCaretAt(std::size_t position)
    {
        focus();
        auto script = keys();
        script.keyDown("", platform::KeyCode::Home);
        for (std::size_t i = 0; i < position; ++i)
            script.keyDown("", platform::KeyCode::RightArrow);
        script.dispatch();
    }

    std::shared_ptr<platform::Window> window = platform::Window::make(platform::Rect(0, 0, 300, 200));
    std::shared_ptr<KeyCatcher> content = std::make_shared<KeyCatcher>();
    std::shared_ptr<platform::TextField> field;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::vector<std::string> actions;
};

constexpr uint32_t shift = platform::ModifierFlag::Shift;
constexpr uint32_t command = platform::ModifierFlag::Command;
