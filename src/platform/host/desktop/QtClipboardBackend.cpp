/*
 * Connects the framework's clipboards to Qt's, with one backend object for each clipboard mode.
 */
#include "platform/host/desktop/QtClipboardBackend.h"

#include <QGuiApplication>

namespace platform {

void QtClipboardBackend::install()
{
    Clipboard::general().setBackend(std::make_unique<QtClipboardBackend>(QClipboard::Clipboard));
    // Where Qt reports no selection support, the primary selection keeps the backend it had;
    // uninstall() clears both either way.
    if (QGuiApplication::clipboard()->supportsSelection())
        Clipboard::primarySelection().setBackend(std::make_unique<QtClipboardBackend>(QClipboard::Selection));
}

void QtClipboardBackend::uninstall()
{
    Clipboard::general().setBackend(nullptr);
    Clipboard::primarySelection().setBackend(nullptr);
}

std::string QtClipboardBackend::string() const
{
    return QGuiApplication::clipboard()->text(_mode).toStdString();
}

void QtClipboardBackend::setString(std::string text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text), _mode);
}

} // namespace platform
