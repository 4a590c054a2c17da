/*
 * Shows a modal alert as a message box and answers the pressed button's index in the alert's own
 * order of titles. makeBox builds the box and records its buttons in that order, and pressedIndex
 * looks the clicked one up after the box has closed. Sheets don't use the message box: they go to
 * AlertSheet.
 */
#include "platform/host/desktop/QtAlertBackend.h"

#include <utility>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/panels/AlertSheet.h"

namespace platform {

namespace {

QMessageBox::Icon iconOf(Alert::Style style)
{
    switch (style) {
    case Alert::Style::Informational:
        return QMessageBox::Information;
    case Alert::Style::Critical:
        return QMessageBox::Critical;
    case Alert::Style::Warning:
        break;
    }
    return QMessageBox::Warning;
}

// The box, and its buttons in the alert's order (the box lays them out by their roles).
struct Box {
    QMessageBox* box;
    QList<QAbstractButton*> buttons;

    // Closing the box by the window's own means counts as its cancel button.
    int pressedIndex() const
    {
        // indexOf gives -1 when no listed button was clicked, which becomes the last index: 2 for
        // three buttons.
        auto index = buttons.indexOf(box->clickedButton());
        return index >= 0 ? int(index) : int(buttons.size()) - 1;
    }
};

Box makeBox(Alert const& alert)
{
    Box made {new QMessageBox(QApplication::activeWindow()), {}};
    auto& box = *made.box;
    box.setIcon(iconOf(alert.style()));
    box.setText(QString::fromStdString(alert.messageText()));
    box.setInformativeText(QString::fromStdString(alert.informativeText()));
    auto const& titles = alert.buttonTitles();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Three titles become accept, action and reject. A single title is accept only, yet it
        // also serves as the escape button below, which needs at least one title.
        bool const cancels = i + 1 == titles.size() && i > 0;
        auto role = i == 0 ? QMessageBox::AcceptRole : cancels ? QMessageBox::RejectRole : QMessageBox::ActionRole;
        auto* button = box.addButton(QString::fromStdString(titles[i]), role);
        made.buttons << button;
        if (i == 0)
            box.setDefaultButton(button);
    }
    box.setEscapeButton(made.buttons.back());
    return made;
}

} // namespace

int QtAlertBackend::runModal(Alert const& alert)
{
    auto made = makeBox(alert);
    // The parent may be null, so the box is owned here; it lives until pressedIndex has read it.
    std::unique_ptr<QMessageBox> owned(made.box);
    owned->exec();
    return made.pressedIndex();
}

void QtAlertBackend::beginSheet(Alert const& alert, Window& window, Alert::Completion done)
{
    AlertSheet::beginAlertSheet(alert, window, std::move(done));
}

} // namespace platform
