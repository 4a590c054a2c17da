#include "platform/host/desktop/QtClipboardBackend.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

std::string QtClipboardBackend::string() const
{
    return QGuiApplication::clipboard()->text().toStdString();
}

void QtClipboardBackend::setString(std::string text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace platform
