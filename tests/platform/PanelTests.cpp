#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/controls/PopUpButton.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/host/offscreen/ScriptedAlerts.h"
#include "platform/host/offscreen/ScriptedSavePanel.h"
#include "platform/panels/Alert.h"
#include "platform/panels/SavePanel.h"
#include "platform/resources/WindowDescriptions.h"
#include "platform/view/Window.h"

using platform::Alert;
using platform::SavePanel;
using platform::ScriptedAlerts;
using platform::ScriptedSavePanel;

TEST(SavePanelTest, TheChosenNameEndsInTheRequiredExtension)
{
    // clang-format off
    struct Case { char const* name; char const* extension; char const* expected; };
    // The comparison ignores case and keeps the user's spelling. A different extension counts as
    // part of the name, so the required one is added after it.
    Case const cases[] = {
        {"sound", "wav", "sound.wav"},
        {"sound.wav", "wav", "sound.wav"},
        {"sound.WAV", "wav", "sound.WAV"},
        {"sound.mp3", "wav", "sound.mp3.wav"},
        {"my.sound", "flac", "my.sound.flac"},
        {"sound", "", "sound"},
    };
    // clang-format on
    for (auto const& c : cases)
        EXPECT_EQ(SavePanel::nameWithExtension(c.name, c.extension), c.expected) << c.name << " " << c.extension;
}

TEST(SavePanelTest, AnotherTypeReplacesTheExtensionOfTheName)
{
    // clang-format off
    struct Case { char const* name; char const* extension; char const* expected; };
    // What follows the last dot is replaced, so my.sound.wav keeps its first dot. A dot at the
    // very start does not begin an extension.
    Case const cases[] = {
        {"sound.wav", "aiff", "sound.aiff"},
        {"Untitled Sound", "wav", "Untitled Sound.wav"},
        {"my.sound.wav", "flac", "my.sound.flac"},
        {".hidden", "wav", ".hidden.wav"},
    };
    // clang-format on
    for (auto const& c : cases)
        EXPECT_EQ(SavePanel::nameWithReplacedExtension(c.name, c.extension), c.expected) << c.name;
}

TEST(SavePanelTest, RunsModallyThroughTheScriptAndAnswersTheChosenPath)
{
    ScriptedSavePanel script;
    auto panel = SavePanel::make();
    panel->setTitle("Save");
    panel->setRequiredFileType("wav");
    // This answer runs while the panel is showing and changes the type as a user could. The chosen
    // path has no extension and gets aiff, whereas the record further down still says wav because
    // it was taken before the answer ran.
    script.then([](SavePanel& shown) {
        shown.setRequiredFileType("aiff");
        return std::optional<std::string>("/somewhere/sound");
    });
    // Answers are used up in the order they were queued, one for each runModal below.
    script.cancel();
    script.choosePath("/somewhere/");

    ASSERT_EQ(panel->runModal("~", "Untitled"), SavePanel::Response::OK);
    EXPECT_EQ(panel->filename(), "/somewhere/sound.aiff") << "the type as it was when the user confirmed";
    EXPECT_EQ(panel->runModal("~/Music", "Untitled"), SavePanel::Response::Cancel);
    EXPECT_EQ(panel->filename(), "");
    EXPECT_EQ(panel->runModal("/tmp", "Untitled"), SavePanel::Response::Cancel) << "a folder is no file name";

    ASSERT_EQ(script.shown().size(), 3u);
    auto const& first = script.shown()[0];
    EXPECT_EQ(first.title, "Save");
    EXPECT_EQ(first.requiredFileType, "wav");
    // A leading tilde is expanded to the home folder before the panel is shown.
    EXPECT_EQ(first.directory, std::string(std::getenv("HOME")));
    EXPECT_EQ(first.name, "Untitled");
    EXPECT_FALSE(first.hasAccessoryView);
    EXPECT_EQ(script.shown()[1].directory, std::string(std::getenv("HOME")) + "/Music");
    EXPECT_EQ(script.shown()[2].directory, "/tmp");
    EXPECT_TRUE(script.isDone());
}

TEST(SavePanelTest, ASheetAnswersOnTheNextTurnOfTheRunLoop)
{
    platform::ManualRunLoop loop;
    ScriptedSavePanel script;
    script.choosePath("/somewhere/sound");
    auto window = platform::Window::make(platform::Rect(0, 0, 100, 100));
    std::optional<SavePanel::Response> response;
    std::string filename;
    {
        auto panel = SavePanel::make();
        panel->setRequiredFileType("flac");
        // The callback holds a plain pointer on purpose of the check: the last shared pointer here
        // is gone before the run loop turns, so the panel must be kept alive by its own sheet.
        // Capturing a shared pointer would make the test pass regardless.
        panel->beginSheet("/somewhere", "sound", *window, [&, shown = panel.get()](SavePanel::Response r) {
            response = r;
            filename = shown->filename();
        });
    }
    EXPECT_FALSE(response) << "the sheet returns at once";
    loop.runOnce();
    EXPECT_EQ(response, SavePanel::Response::OK);
    EXPECT_EQ(filename, "/somewhere/sound.flac") << "the panel lives until its sheet has ended";
    EXPECT_TRUE(script.shown()[0].asSheet);
}

TEST(SavePanelTest, ShowingOneWithNothingToShowItOrNoAnswerLeftIsAMistake)
{
    auto panel = SavePanel::make();
    // Without a script there is nothing to show the panel; with an empty script there is no
    // answer. Both throw instead of waiting.
    EXPECT_THROW(panel->runModal("/tmp", "sound"), std::logic_error);
    ScriptedSavePanel script;
    EXPECT_THROW(panel->runModal("/tmp", "sound"), std::logic_error);
}

TEST(AlertTest, AnswersTheIndexOfTheButtonPressed)
{
    ScriptedAlerts script;
    // Buttons are numbered in the order they were added, so 1 is Cancel in the first alert; the 0
    // is for the second.
    script.press(1);
    script.press(0);
    auto alert = Alert::make();
    alert->setStyle(Alert::Style::Critical);
    alert->setMessageText("Replace it?");
    alert->setInformativeText("It is there already.");
    alert->addButtonWithTitle("Replace");
    alert->addButtonWithTitle("Cancel");
    EXPECT_EQ(alert->runModal(), 1);

    // No button is added here, yet the record below shows an OK button, which is the one pressed.
    auto plain = Alert::make();
    plain->setMessageText("Done.");
    EXPECT_EQ(plain->runModal(), 0);

    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].style, Alert::Style::Critical);
    EXPECT_EQ(script.shown()[0].informativeText, "It is there already.");
    EXPECT_EQ(script.shown()[0].buttonTitles, (std::vector<std::string> {"Replace", "Cancel"}));
    EXPECT_EQ(script.shown()[1].buttonTitles, std::vector<std::string> {"OK"}) << "an alert always has a button";
}

TEST(AlertTest, ASheetAnswersOnTheNextTurnOfTheRunLoop)
{
    platform::ManualRunLoop loop;
    ScriptedAlerts script;
    script.press(0);
    auto window = platform::Window::make(platform::Rect(0, 0, 100, 100));
    int pressed = -1;
    // The alert is a temporary whose pointer is gone after this statement, but its callback must
    // still arrive on the next turn.
    Alert::make()->beginSheet(*window, [&](int index) { pressed = index; });
    EXPECT_EQ(pressed, -1);
    loop.runOnce();
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(script.shown()[0].asSheet);
}

namespace {

struct Owner {
    std::shared_ptr<platform::View> view;
    std::shared_ptr<platform::PopUpButton> popUp;
};

// Makes new views on each call and overwrites the owner's pointers, so loading twice gives two
// separate sets.
void buildTestDescription(Owner& owner)
{
    owner.view = platform::View::make(platform::Rect(0, 0, 200, 40));
    owner.popUp = platform::PopUpButton::make(platform::Rect(10, 10, 100, 20));
    owner.view->addSubview(owner.popUp);
}

// Registers the builder during static initialisation, before the tests run.
bool const registered = platform::WindowDescriptions::add("TestDescription", &buildTestDescription);

} // namespace

TEST(WindowDescriptionsTest, LoadingBuildsTheViewsAfreshAndFillsTheOutlets)
{
    ASSERT_TRUE(registered);
    Owner owner;
    platform::WindowDescriptions::load("TestDescription", owner);
    ASSERT_TRUE(owner.view && owner.popUp);
    EXPECT_EQ(owner.popUp->superview(), owner.view.get());
    // Keeping the first view alive stops the second from being created at the same address, which
    // would make the comparison below meaningless.
    auto first = owner.view;
    platform::WindowDescriptions::load("TestDescription", owner);
    EXPECT_NE(owner.view, first);

    EXPECT_THROW(platform::WindowDescriptions::load("NoSuchDescription", owner), std::logic_error);
    // The name is known but the owner has the wrong type, which must be caught before the builder
    // writes through it.
    int notAnOwner = 0;
    EXPECT_THROW(platform::WindowDescriptions::load("TestDescription", notAnOwner), std::logic_error);
}
