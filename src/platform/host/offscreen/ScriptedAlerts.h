#pragma once

#include <string>
#include <vector>

#include "platform/host/offscreen/ScriptSteps.h"
#include "platform/panels/Alert.h"

namespace platform {

// Answers the alerts shown while it lives from a script, in place of a real message box: each alert takes the
// next step, which answers the index of the button to press. A sheet is answered on the next turn of the main
// run loop. Main thread only.
class ScriptedAlerts {
public:
    using Step = ScriptSteps<int, Alert const>::Step;

    // What an alert said when it was shown.
    struct Shown {
        Alert::Style style;
        std::string messageText;
        std::string informativeText;
        std::vector<std::string> buttonTitles;
        bool asSheet;
    };

    ScriptedAlerts();
    ~ScriptedAlerts();
    ScriptedAlerts(ScriptedAlerts const&) = delete;
    ScriptedAlerts& operator=(ScriptedAlerts const&) = delete;

    void then(Step step) { _steps.then(std::move(step)); }
    void press(int buttonIndex);
    bool isDone() const { return _steps.isDone(); }
    std::vector<Shown> const& shown() const { return _shown; }

private:
    class Backend;
    int answer(Alert const& alert, bool asSheet);

    ScriptSteps<int, Alert const> _steps;
    std::vector<Shown> _shown;
    std::unique_ptr<Alert::Backend> _previous;
};

} // namespace platform
