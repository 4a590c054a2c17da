#pragma once

#include <QClipboard>

#include "platform/controls/Clipboard.h"

namespace platform {

// One of the desktop's clipboards behind a Clipboard: the system clipboard behind Clipboard::general(), the X11
// primary selection behind Clipboard::primarySelection(), so that text goes to and comes from other programs.
// Main thread only.
class QtClipboardBackend final : public Clipboard::Backend {
public:
    explicit QtClipboardBackend(QClipboard::Mode mode)
        : _mode(mode)
    {
    }
    // Puts both clipboards on the desktop's (the primary selection only where the desktop has one).
    static void install();
    // Back to keeping text in the process.
    static void uninstall();

    std::string string() const override;
    void setString(std::string text) override;

private:
    QClipboard::Mode _mode;
};

} // namespace platform
