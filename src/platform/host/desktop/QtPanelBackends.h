#pragma once

namespace platform {

// While it lives, save panels and alerts show as the desktop's dialogs. Main thread only.
class QtPanelBackends {
public:
    QtPanelBackends();
    ~QtPanelBackends();
    QtPanelBackends(QtPanelBackends const&) = delete;
    QtPanelBackends& operator=(QtPanelBackends const&) = delete;
};

} // namespace platform
