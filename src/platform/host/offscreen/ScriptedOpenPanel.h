#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host/offscreen/ScriptSteps.h"
#include "platform/panels/OpenPanel.h"

namespace platform {

// Answers the open panels shown while it lives from a script, in place of a real panel: each panel takes the next
// step, which answers a path or none (Cancel). Main thread only.
class ScriptedOpenPanel {
public:
    using Step = ScriptSteps<std::optional<std::string>, OpenPanel>::Step;

    ScriptedOpenPanel();
    ~ScriptedOpenPanel();
    ScriptedOpenPanel(ScriptedOpenPanel const&) = delete;
    ScriptedOpenPanel& operator=(ScriptedOpenPanel const&) = delete;

    void choosePath(std::string path);
    void cancel();
    bool isDone() const { return _steps.isDone(); }
    // The file types each panel offered, in the order they were shown.
    std::vector<std::vector<std::string>> const& shown() const { return _shown; }

private:
    class Backend;

    ScriptSteps<std::optional<std::string>, OpenPanel> _steps;
    std::vector<std::vector<std::string>> _shown;
    std::unique_ptr<OpenPanel::Backend> _previous;
};

} // namespace platform
