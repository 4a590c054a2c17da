#pragma once

#include "platform/panels/OpenPanel.h"

namespace platform {

// Open panels as the desktop's file dialog, modal to the key window. Main thread only.
class QtOpenPanelBackend final : public OpenPanel::Backend {
public:
    std::optional<std::string> runModal(OpenPanel& panel) override;
};

} // namespace platform
