/*
 * Runs the open panel as Qt's own file dialog, blocking until the user is done, and answers the
 * path of one existing file, or nothing when the dialog is cancelled.
 */
#include "platform/host/desktop/QtOpenPanelBackend.h"

#include <QApplication>
#include <QFileDialog>
#include <memory>

namespace platform {

namespace {

// The offered types first, then every file.
QStringList nameFilters(OpenPanel const& panel)
{
    QStringList patterns;
    for (auto const& extension : panel.allowedFileTypes())
        patterns << QString("*.%1").arg(QString::fromStdString(extension));
    QStringList filters;
    // The types png and jpg give "Documents (*.png *.jpg)"; without types, only the filter for all
    // files is offered.
    if (!patterns.isEmpty())
        filters << QFileDialog::tr("Documents (%1)").arg(patterns.join(' '));
    filters << QFileDialog::tr("All files (*)");
    return filters;
}

} // namespace

std::optional<std::string> QtOpenPanelBackend::runModal(OpenPanel& panel)
{
    auto dialog = std::make_unique<QFileDialog>(QApplication::activeWindow(), QString::fromStdString(panel.title()));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(nameFilters(panel));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().front().toStdString();
}

} // namespace platform
