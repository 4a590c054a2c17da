/*
 * Drives the desktop's save dialog and alerts as a user would and checks what the panels answer. A
 * test registers a callback with whenNextShows() first and then opens the panel; the callback
 * receives the dialog once it is up, inspects it and types, presses or cancels. The order matters
 * because runModal() does not return until the dialog is answered. The sheet test answers through
 * callbacks instead and needs the application's loop to run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/controls/PopUpButton.h"
#include "platform/controls/TextField.h"
#include "platform/host/desktop/DesktopApplication.h"
#include "platform/host/desktop/DesktopDialogDriver.h"
#include "platform/panels/Alert.h"
#include "platform/panels/SavePanel.h"
#include "platform/runloop/RunLoop.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

using platform::DesktopDialogDriver;
using platform::SavePanel;

namespace {

// An accessory as a program makes one: a label and a pop-up whose items set the panel's required type.
std::shared_ptr<platform::View> typeChooser(std::shared_ptr<SavePanel> const& panel)
{
    auto view = platform::View::make(platform::Rect(0, 0, 300, 40));
    auto label = platform::TextField::labelWithString("Type:");
    label->setFrameOrigin(platform::Point {10, 10});
    auto popUp = platform::PopUpButton::make(platform::Rect(80, 8, 150, 24));
    for (char const* extension : {"wav", "flac"}) {
        auto& item = popUp->addItemWithTitle(std::string(extension) + " files");
        // The panel is given the view that holds these items, so a strong reference in the action
        // would close a cycle and neither would be released. Locking without a check relies on the
        // panel being alive whenever an item is chosen.
        std::weak_ptr<SavePanel> weak = panel;
        item.setAction([weak, extension](platform::MenuItem&) { weak.lock()->setRequiredFileType(extension); });
    }
    view->addSubview(label);
    view->addSubview(popUp);
    return view;
}

} // namespace

TEST(DesktopSavePanel, ShowsItsAccessoryBelowTheBrowserAndFollowsItsPopUp)
{
    auto const folder = std::filesystem::temp_directory_path().string();
    auto panel = SavePanel::make();
    panel->setTitle("Export");
    panel->setRequiredFileType("wav");
    panel->setAccessoryView(typeChooser(panel));
    DesktopDialogDriver::whenNextShows([&](DesktopDialogDriver& dialog) {
        EXPECT_EQ(dialog.title(), "Export");
        // The temporary directory may be reached through a symbolic link; canonical() resolves it,
        // so that the comparison is with the real path the dialog reports.
        EXPECT_EQ(dialog.directory(), std::filesystem::canonical(folder).string());
        EXPECT_EQ(dialog.fileName(), "Untitled.wav");
        EXPECT_EQ(dialog.accessoryLabels(), std::vector<std::string> {"Type:"});
        EXPECT_EQ(dialog.accessoryPopUpItems(), (std::vector<std::string> {"wav files", "flac files"}));
        EXPECT_EQ(dialog.accessoryPopUpSelection(), 0);
        // Choosing by hand runs the item's action, which sets the panel's required type. The
        // checks after it show the change reaching the open dialog: its suffix and the name
        // already in the field.
        dialog.chooseAccessoryPopUpItem(1);
        EXPECT_EQ(panel->requiredFileType(), "flac");
        EXPECT_EQ(dialog.defaultSuffix(), "flac");
        EXPECT_EQ(dialog.fileName(), "Untitled.flac") << "the name follows the type";
        dialog.typeFileName("take two");
        dialog.accept();
    });
    ASSERT_EQ(panel->runModal(folder, "Untitled"), SavePanel::Response::OK);
    // The name was typed without an extension, so "flac" comes from the type chosen last, not from
    // the "wav" set at the start.
    EXPECT_EQ(std::filesystem::path(panel->filename()).filename(), "take two.flac");
}

TEST(DesktopSavePanel, CancellingAnswersCancel)
{
    auto panel = SavePanel::make();
    DesktopDialogDriver::whenNextShows([](DesktopDialogDriver& dialog) { dialog.reject(); });
    EXPECT_EQ(panel->runModal(std::filesystem::temp_directory_path().string(), "x"), SavePanel::Response::Cancel);
}

TEST(DesktopAlert, AnswersTheButtonPressedInTheAlertsOrder)
{
    for (char const* pressed : {"Export", "Cancel", "Later"}) {
        auto alert = platform::Alert::make();
        alert->setMessageText("Clip?");
        alert->setInformativeText("Some samples are too loud.");
        for (char const* title : {"Export", "Later", "Cancel"})
            alert->addButtonWithTitle(title);
        DesktopDialogDriver::whenNextShows([&](DesktopDialogDriver& dialog) {
            EXPECT_EQ(dialog.messageText(), "Clip?");
            EXPECT_EQ(dialog.informativeText(), "Some samples are too loud.");
            auto titles = dialog.buttonTitles();
            // Sorted because the order in which a dialog lays out its buttons depends on the
            // platform's style; only the set of titles is compared.
            std::sort(titles.begin(), titles.end());
            EXPECT_EQ(titles, (std::vector<std::string> {"Cancel", "Export", "Later"}));
            dialog.pressButtonTitled(pressed);
        });
        // The answer is the button's place in the order of adding, Export 0, Later 1, Cancel 2,
        // wherever the dialog puts it. Pressing "Cancel" second in this loop must therefore still
        // give 2.
        int const expected = std::string(pressed) == "Export" ? 0 : std::string(pressed) == "Later" ? 1 : 2;
        EXPECT_EQ(alert->runModal(), expected) << pressed;
    }
}

TEST(DesktopSavePanel, AsksBeforeTheNameWithItsExtensionReplacesAFile)
{
    auto folder = (std::filesystem::temp_directory_path() / "brimtone-panel-XXXXXX").string();
    // mkdtemp() writes the name it made over the X's in place, which is why folder is a mutable
    // string; from here on it holds the real path.
    ASSERT_TRUE(mkdtemp(folder.data()));
    // The unnamed stream is closed at the end of this statement, so the file is on disk before the
    // dialog looks for it.
    std::ofstream(folder + "/taken.wav") << "old";
    auto panel = SavePanel::make();
    panel->setRequiredFileType("wav");
    // The ampersand is part of the button's text in Qt, where it marks the keyboard shortcut, so
    // the title has to be given with it.
    for (char const* button : {"&No", "&Yes"}) {
        std::vector<std::string> asked;
        // Typed without the extension: the file it names is there once the extension is added.
        DesktopDialogDriver::whenNextShows([&](DesktopDialogDriver& dialog) {
            // Registered from inside the first callback, before accept(), so that the next dialog
            // to show, the question, is the one it receives.
            DesktopDialogDriver::whenNextShows([&](DesktopDialogDriver& question) {
                asked.push_back(question.messageText());
                // Refused, the file dialog shows again, and is cancelled.
                DesktopDialogDriver::whenNextShows([](DesktopDialogDriver& again) { again.reject(); });
                question.pressButtonTitled(button);
            });
            dialog.typeFileName("taken");
            dialog.accept();
        });
        bool const replaces = std::string(button) == "&Yes";
        EXPECT_EQ(panel->runModal(folder, "x"), replaces ? SavePanel::Response::OK : SavePanel::Response::Cancel);
        // One question exactly: none would mean the file was replaced unasked, and the text must
        // name "taken.wav", not the "taken" that was typed.
        ASSERT_EQ(asked.size(), 1u) << button;
        EXPECT_NE(asked[0].find("taken.wav already exists"), std::string::npos) << asked[0];
        if (replaces) {
            EXPECT_EQ(panel->filename(), folder + "/taken.wav");
        }
    }
    std::filesystem::remove_all(folder);
}

// Sheets answer from the event loop once they close (the save panel's dialog; the alert, the window's own sheet,
// at a key that reaches the window): a window of the application keeps the loop running until then (and a guard
// closes it if the test goes wrong).
TEST(DesktopSheets, AnswerWhenTheyClose)
{
    auto& application = *platform::DesktopApplication::shared();
    auto window = platform::Window::make(platform::Rect(0, 0, 200, 100));
    window->setContentView(platform::View::make(platform::Rect(0, 0, 200, 100)));
    application.addWindow(window);
    window->show();
    // The closure refers to the local window, so the guard has to be invalidated before this
    // function returns, which happens right after run().
    auto guard = platform::RunLoop::main().scheduleTimer(5, false, [&] {
        ADD_FAILURE() << "the test timed out";
        window->close();
    });

    auto panel = SavePanel::make();
    panel->setRequiredFileType("aiff");
    std::optional<SavePanel::Response> response;
    // No button has the index -1, so it stays only if the alert is never answered.
    int pressed = -1;
    DesktopDialogDriver::whenNextShows([&](DesktopDialogDriver& dialog) {
        dialog.typeFileName("sheet");
        dialog.accept();
    });
    // The steps follow one another: accepting the dialog calls this closure, which opens the alert
    // on the same window; Escape presses its "Cancel", index 1, and that answer closes the window
    // and so ends run().
    panel->beginSheet(std::filesystem::temp_directory_path().string(), "x", *window, [&](SavePanel::Response r) {
        response = r;
        auto alert = platform::Alert::make();
        alert->addButtonWithTitle("Keep");
        alert->addButtonWithTitle("Cancel");
        alert->beginSheet(*window, [&](int index) {
            pressed = index;
            window->close();
        });
        window->postEvent(platform::Event::key(platform::EventType::KeyDown, "\x1b", platform::KeyCode::Escape));
        window->dispatchQueuedEvents();
    });
    application.run();
    guard->invalidate();
    EXPECT_EQ(response, SavePanel::Response::OK);
    EXPECT_EQ(std::filesystem::path(panel->filename()).filename(), "sheet.aiff");
    EXPECT_EQ(pressed, 1);
}
