#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host/offscreen/ScriptSteps.h"
#include "platform/panels/SavePanel.h"

namespace platform {

class PopUpButton;

// Answers the save panels shown while it lives from a script, in place of a real panel: each panel takes the
// next step, which may look at the panel and operate its accessory view, and answers a path or none (Cancel).
// A sheet is answered on the next turn of the main run loop. Main thread only.
class ScriptedSavePanel {
public:
    using Step = ScriptSteps<std::optional<std::string>, SavePanel>::Step;

    // What a panel looked like when it was shown.
    struct Shown {
        std::string title;
        std::string requiredFileType;
        std::string directory;
        std::string name;
        bool hasAccessoryView;
        bool asSheet;
    };

    ScriptedSavePanel();
    ~ScriptedSavePanel();
    ScriptedSavePanel(ScriptedSavePanel const&) = delete;
    ScriptedSavePanel& operator=(ScriptedSavePanel const&) = delete;

    void then(Step step) { _steps.then(std::move(step)); }
    void choosePath(std::string path);
    void cancel();
    bool isDone() const { return _steps.isDone(); }
    std::vector<Shown> const& shown() const { return _shown; }

    // The first pop-up button of the panel's accessory view, as a step finds it to choose an item.
    static PopUpButton* accessoryPopUpButton(SavePanel const& panel);

private:
    class Backend;
    std::optional<std::string> answer(SavePanel& panel, bool asSheet);

    ScriptSteps<std::optional<std::string>, SavePanel> _steps;
    std::vector<Shown> _shown;
    std::unique_ptr<SavePanel::Backend> _previous;
};

} // namespace platform
