#pragma once

#include <memory>

namespace platform {
class ProgressIndicator;
class View;
} // namespace platform

// The owner of the panel that shows over a document window while a project is read and its sounds render: a line
// saying so and a determinate progress bar from 0 to 1, built from the window description "LoadProject". Main
// thread only.
class BTProgressPanelController {
public:
    static constexpr char const* panelNibName = "LoadProject";

    // Loads the description.
    BTProgressPanelController();

    std::shared_ptr<platform::View> const& panel() const { return _panel; }
    platform::ProgressIndicator& progressIndicator() const { return *_progressIndicator; }

    // The description "LoadProject".
    static void build(BTProgressPanelController& owner);

private:
    std::shared_ptr<platform::View> _panel;
    std::shared_ptr<platform::ProgressIndicator> _progressIndicator;
};
