#pragma once

#include "platform/panels/SavePanel.h"

namespace platform {

// Save panels as the desktop's file dialog (Qt's own, not the platform's native one, so that the accessory view
// can sit below the file browser). It asks before the answer replaces a file, with the required extension added
// as the panel adds it. Main thread only.
class QtSavePanelBackend final : public SavePanel::Backend {
public:
    std::optional<std::string> runModal(SavePanel& panel) override;
    // The dialog is modal to the key window, which is the window the sheet is for when the user asked for it.
    void beginSheet(SavePanel& panel, Window& window, std::function<void(std::optional<std::string>)> done) override;
};

} // namespace platform
