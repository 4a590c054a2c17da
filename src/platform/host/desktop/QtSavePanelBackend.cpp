#include "platform/host/desktop/QtSavePanelBackend.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

#include "platform/host/desktop/QtAccessoryWidget.h"
#include "platform/view/View.h"

namespace platform {

namespace {

QString qt(std::string const& text)
{
    return QString::fromStdString(text);
}

// The browser shows the files of the required type, and the name takes its extension.
void requireFileType(QFileDialog& dialog, std::string const& extension, bool renaming)
{
    dialog.setDefaultSuffix(qt(extension));
    dialog.setNameFilter(extension.empty() ? QString("*") : QString("*.%1").arg(qt(extension)));
    if (!renaming)
        return;
    auto const typed = QFileInfo(dialog.selectedFiles().value(0)).fileName().toStdString();
    dialog.selectFile(qt(SavePanel::nameWithReplacedExtension(typed, extension)));
}

// Deleted with the dialog; the panel follows the pop-up's changes of type while the dialog shows.
QFileDialog* makeDialog(SavePanel& panel)
{
    auto* dialog = new QFileDialog(QApplication::activeWindow(), qt(panel.title()));
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(qt(panel.directory()));
    requireFileType(*dialog, panel.requiredFileType(), false);
    dialog->selectFile(qt(SavePanel::nameWithExtension(panel.nameFieldStringValue(), panel.requiredFileType())));
    // The program's own choice of type is the accessory's business: the dialog's choice of filter would repeat it.
    for (auto const* name : {"fileTypeCombo", "fileTypeLabel"}) {
        if (auto* widget = dialog->findChild<QWidget*>(name))
            widget->hide();
    }
    auto* grid = qobject_cast<QGridLayout*>(dialog->layout());
    if (panel.accessoryView() && grid) {
        auto accessory = panel.accessoryView()->shared_from_this();
        grid->addWidget(new QtAccessoryWidget(accessory, dialog), grid->rowCount(), 0, 1, grid->columnCount());
    }
    return dialog;
}

std::optional<std::string> chosenPath(QFileDialog const& dialog, int result)
{
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace

std::optional<std::string> QtSavePanelBackend::runModal(SavePanel& panel)
{
    std::unique_ptr<QFileDialog> dialog(makeDialog(panel));
    auto following
        = panel.requiredFileTypeChanged().connect([&] { requireFileType(*dialog, panel.requiredFileType(), true); });
    int const result = dialog->exec();
    return chosenPath(*dialog, result);
}

void QtSavePanelBackend::beginSheet(SavePanel& panel, Window&, std::function<void(std::optional<std::string>)> done)
{
    auto* dialog = makeDialog(panel);
    auto following = std::make_shared<Subscription>(panel.requiredFileTypeChanged().connect(
        [dialog, &panel] { requireFileType(*dialog, panel.requiredFileType(), true); }));
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [dialog, following, done = std::move(done)](int result) mutable {
            following.reset();
            auto chosen = chosenPath(*dialog, result);
            dialog->deleteLater();
            done(chosen);
        });
    dialog->open();
}

} // namespace platform
