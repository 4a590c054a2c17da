#pragma once

#include "platform/panels/Alert.h"

namespace platform {

// Alerts as the desktop's message boxes. Main thread only.
class QtAlertBackend final : public Alert::Backend {
public:
    int runModal(Alert const& alert) override;
    // The box is modal to the key window, which is the window the sheet is for when the user asked for it.
    void beginSheet(Alert const& alert, Window& window, Alert::Completion done) override;
};

} // namespace platform
