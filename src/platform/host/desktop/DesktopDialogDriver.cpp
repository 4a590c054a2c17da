/*
 * Operates a Qt dialog from code: it waits for one to show, reads its texts and choices, and
 * types, picks, accepts or rejects as a user would. whenNextShows() has to be called before the
 * dialog opens, since opening a modal dialog blocks the caller; the step then runs from inside the
 * dialog's own loop. The accessors cast to a file dialog or a message box unchecked, so the step
 * must know which kind it is driving.
 */
#include "platform/host/desktop/DesktopDialogDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "platform/host/desktop/QtAccessoryWidget.h"

namespace platform {

namespace {

// Waits for the next dialog to show, then runs the step once its own loop is running.
class ShowWatcher final : public QObject {
public:
    explicit ShowWatcher(std::function<void(QDialog&)> step)
        : _step(std::move(step))
    {
        // A filter on the application object sees the events of every object in the main thread,
        // so the dialog need not be known beforehand.
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(object);
        if (event->type() != QEvent::Show || !dialog)
            return false;
        // Removed at the first dialog, so one that the step itself opens does not trigger this
        // watcher again.
        qApp->removeEventFilter(this);
        // The zero timer fires only once events are processed again, after the show event has been
        // handled. With the dialog as its context, the step is dropped if the dialog is destroyed
        // first.
        QTimer::singleShot(0, dialog, [dialog, step = std::move(_step)] { step(*dialog); });
        // Deletion is deferred because the watcher is still running its own eventFilter().
        deleteLater();
        return false;
    }

private:
    std::function<void(QDialog&)> _step;
};

std::vector<std::string> strings(QStringList const& list)
{
    std::vector<std::string> result;
    for (auto const& text : list)
        result.push_back(text.toStdString());
    return result;
}

} // namespace

void DesktopDialogDriver::whenNextShows(std::function<void(DesktopDialogDriver&)> step)
{
    // No one keeps this pointer; the watcher deletes itself after the first dialog. The driver
    // lasts only for the call, so the step must not hold on to it.
    new ShowWatcher([step = std::move(step)](QDialog& dialog) {
        DesktopDialogDriver driver(dialog);
        step(driver);
    });
}

QFileDialog& DesktopDialogDriver::fileDialog() const
{
    return static_cast<QFileDialog&>(_dialog);
}

QMessageBox& DesktopDialogDriver::messageBox() const
{
    return static_cast<QMessageBox&>(_dialog);
}

QComboBox& DesktopDialogDriver::accessoryPopUp() const
{
    // Only for dialogs whose accessory widget contains a combo box, as neither lookup is checked.
    return *_dialog.findChild<QWidget*>(QtAccessoryWidget::objectNameOfWidget())->findChild<QComboBox*>();
}

std::string DesktopDialogDriver::title() const
{
    return _dialog.windowTitle().toStdString();
}

std::string DesktopDialogDriver::directory() const
{
    return fileDialog().directory().absolutePath().toStdString();
}

std::string DesktopDialogDriver::fileName() const
{
    auto files = fileDialog().selectedFiles();
    // selectedFiles() gives full paths, so the folder is stripped: /tmp/a.png yields a.png. With
    // nothing selected the name is empty.
    return files.isEmpty() ? std::string() : QFileInfo(files.front()).fileName().toStdString();
}

std::string DesktopDialogDriver::defaultSuffix() const
{
    return fileDialog().defaultSuffix().toStdString();
}

std::vector<std::string> DesktopDialogDriver::accessoryLabels() const
{
    QStringList texts;
    for (auto* label : _dialog.findChild<QWidget*>(QtAccessoryWidget::objectNameOfWidget())->findChildren<QLabel*>())
        texts << label->text();
    return strings(texts);
}

std::vector<std::string> DesktopDialogDriver::accessoryPopUpItems() const
{
    QStringList items;
    for (int i = 0; i < accessoryPopUp().count(); ++i)
        items << accessoryPopUp().itemText(i);
    return strings(items);
}

int DesktopDialogDriver::accessoryPopUpSelection() const
{
    return accessoryPopUp().currentIndex();
}

void DesktopDialogDriver::chooseAccessoryPopUpItem(int index)
{
    accessoryPopUp().setCurrentIndex(index);
    // setCurrentIndex() does not send activated(), which Qt keeps for choices made by the user, so
    // it is emitted by hand for the handlers that listen to it.
    emit accessoryPopUp().activated(index);
}

void DesktopDialogDriver::typeFileName(std::string const& name)
{
    fileDialog().selectFile(QString::fromStdString(name));
}

void DesktopDialogDriver::accept()
{
    // The call is virtual, so a file dialog still applies its own handling of the typed name and
    // may stay open.
    _dialog.accept();
}

void DesktopDialogDriver::reject()
{
    _dialog.reject();
}

std::string DesktopDialogDriver::messageText() const
{
    return messageBox().text().toStdString();
}

std::string DesktopDialogDriver::informativeText() const
{
    return messageBox().informativeText().toStdString();
}

std::vector<std::string> DesktopDialogDriver::buttonTitles() const
{
    QStringList titles;
    for (auto* button : messageBox().buttons())
        titles << button->text();
    return strings(titles);
}

// Clicks the first button whose whole text matches, including any "&" that marks a shortcut, and
// does nothing if none does.
void DesktopDialogDriver::pressButtonTitled(std::string const& title)
{
    for (auto* button : messageBox().buttons()) {
        if (button->text().toStdString() == title)
            return button->click();
    }
}

} // namespace platform
