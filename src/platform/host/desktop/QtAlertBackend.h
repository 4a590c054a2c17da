#pragma once

#include "platform/panels/Alert.h"

namespace platform {

// Modal alerts as the desktop's message boxes; sheets as the framework's own, over the window they belong to.
// Main thread only.
class QtAlertBackend final : public Alert::Backend {
public:
    int runModal(Alert const& alert) override;
    void beginSheet(Alert const& alert, Window& window, Alert::Completion done) override;
};

} // namespace platform
