#include "platform/host/desktop/QtSavePanelBackend.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>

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
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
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

// The path as the panel will answer it, with the required extension.
std::optional<std::string> chosenPath(QFileDialog const& dialog, SavePanel const& panel)
{
    if (dialog.selectedFiles().isEmpty())
        return std::nullopt;
    QFileInfo chosen(dialog.selectedFiles().front());
    auto name = SavePanel::nameWithExtension(chosen.fileName().toStdString(), panel.requiredFileType());
    return QDir(chosen.path()).filePath(qt(name)).toStdString();
}

// The dialog would ask only about the name as typed, before the panel adds the extension: we ask instead.
bool userLetsReplace(QWidget* parent, std::string const& path)
{
    QFileInfo file(qt(path));
    if (!file.exists())
        return true;
    auto question = QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(file.fileName());
    return QMessageBox::question(
               parent, parent->windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

std::optional<std::string> QtSavePanelBackend::runModal(SavePanel& panel)
{
    std::unique_ptr<QFileDialog> dialog(makeDialog(panel));
    auto following
        = panel.requiredFileTypeChanged().connect([&] { requireFileType(*dialog, panel.requiredFileType(), true); });
    while (dialog->exec() == QDialog::Accepted) {
        auto path = chosenPath(*dialog, panel);
        if (!path || userLetsReplace(dialog.get(), *path))
            return path;
    }
    return std::nullopt;
}

void QtSavePanelBackend::beginSheet(SavePanel& panel, Window&, std::function<void(std::optional<std::string>)> done)
{
    auto* dialog = makeDialog(panel);
    auto following = std::make_shared<Subscription>(panel.requiredFileTypeChanged().connect(
        [dialog, &panel] { requireFileType(*dialog, panel.requiredFileType(), true); }));
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, &panel, following, done](int result) mutable {
        auto path = result == QDialog::Accepted ? chosenPath(*dialog, panel) : std::nullopt;
        if (path && !userLetsReplace(dialog, *path))
            return dialog->open();
        following.reset();
        dialog->deleteLater();
        done(path);
    });
    dialog->open();
}

} // namespace platform
