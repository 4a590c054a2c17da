#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/controls/PopUpButton.h"
#include "platform/controls/TextField.h"
#include "platform/host/desktop/DesktopDialogDriver.h"
#include "platform/panels/Alert.h"
#include "platform/panels/SavePanel.h"
#include "platform/view/View.h"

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
        EXPECT_EQ(dialog.directory(), std::filesystem::canonical(folder).string());
        EXPECT_EQ(dialog.fileName(), "Untitled.wav");
        EXPECT_EQ(dialog.accessoryLabels(), std::vector<std::string> {"Type:"});
        EXPECT_EQ(dialog.accessoryPopUpItems(), (std::vector<std::string> {"wav files", "flac files"}));
        EXPECT_EQ(dialog.accessoryPopUpSelection(), 0);
        dialog.chooseAccessoryPopUpItem(1);
        EXPECT_EQ(panel->requiredFileType(), "flac");
        EXPECT_EQ(dialog.defaultSuffix(), "flac");
        EXPECT_EQ(dialog.fileName(), "Untitled.flac") << "the name follows the type";
        dialog.typeFileName("take two");
        dialog.accept();
    });
    ASSERT_EQ(panel->runModal(folder, "Untitled"), SavePanel::Response::OK);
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
            std::sort(titles.begin(), titles.end());
            EXPECT_EQ(titles, (std::vector<std::string> {"Cancel", "Export", "Later"}));
            dialog.pressButtonTitled(pressed);
        });
        int const expected = std::string(pressed) == "Export" ? 0 : std::string(pressed) == "Later" ? 1 : 2;
        EXPECT_EQ(alert->runModal(), expected) << pressed;
    }
}
