#pragma once

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QDialog;
class QFileDialog;
class QMessageBox;

namespace platform {

// Operates the desktop's file dialogs and message boxes as a user would, so that tests reach the real dialogs
// of save panels and alerts: the step given to whenNextShows() runs once the next dialog shows and waits in its
// own loop. Main thread only.
class DesktopDialogDriver {
public:
    static void whenNextShows(std::function<void(DesktopDialogDriver& dialog)> step);

    std::string title() const;

    // Of a file dialog.
    std::string directory() const;
    std::string fileName() const;
    std::string defaultSuffix() const;
    std::vector<std::string> accessoryLabels() const;
    std::vector<std::string> accessoryPopUpItems() const;
    int accessoryPopUpSelection() const;
    void chooseAccessoryPopUpItem(int index);
    void typeFileName(std::string const& name);
    void accept();
    void reject();

    // Of a message box.
    std::string messageText() const;
    std::string informativeText() const;
    // In the order the box shows them.
    std::vector<std::string> buttonTitles() const;
    void pressButtonTitled(std::string const& title);

private:
    explicit DesktopDialogDriver(QDialog& dialog)
        : _dialog(dialog)
    {
    }

    QFileDialog& fileDialog() const;
    QMessageBox& messageBox() const;
    QComboBox& accessoryPopUp() const;

    QDialog& _dialog;
};

} // namespace platform
