/*
 * Replaces the save panel backend for the lifetime of a ScriptedSavePanel. Modal panels and sheets
 * share answer, which records the panel's state and then runs the next step; a sheet's completion
 * follows from a timer of the main run loop.
 */
#include "platform/host/offscreen/ScriptedSavePanel.h"

#include "platform/controls/PopUpButton.h"
#include "platform/runloop/RunLoop.h"

namespace platform {

namespace {

// Searches depth first: the view itself, then each subview with its descendants before the next
// sibling. Null when the tree holds none.
PopUpButton* firstPopUpButton(View& view)
{
    if (auto* popUp = dynamic_cast<PopUpButton*>(&view))
        return popUp;
    for (auto const& subview : view.subviews()) {
        if (auto* popUp = firstPopUpButton(*subview))
            return popUp;
    }
    return nullptr;
}

} // namespace

class ScriptedSavePanel::Backend final : public SavePanel::Backend {
public:
    explicit Backend(ScriptedSavePanel& script)
        : _script(script)
    {
    }

    std::optional<std::string> runModal(SavePanel& panel) override { return _script.answer(panel, false); }

    void beginSheet(SavePanel& panel, Window&, std::function<void(std::optional<std::string>)> done) override
    {
        // The answer is settled before beginSheet returns, so the step sees the panel as it is
        // now; the timer carries only the result.
        auto answer = _script.answer(panel, true);
        RunLoop::main().scheduleTimer(0, false, [answer, done = std::move(done)] { done(answer); });
    }

private:
    ScriptedSavePanel& _script;
};

ScriptedSavePanel::ScriptedSavePanel()
    : _previous(SavePanel::setBackend(std::make_unique<Backend>(*this)))
{
}

ScriptedSavePanel::~ScriptedSavePanel()
{
    SavePanel::setBackend(std::move(_previous));
}

void ScriptedSavePanel::choosePath(std::string path)
{
    then([path = std::move(path)](SavePanel&) { return path; });
}

void ScriptedSavePanel::cancel()
{
    then([](SavePanel&) { return std::nullopt; });
}

std::optional<std::string> ScriptedSavePanel::answer(SavePanel& panel, bool asSheet)
{
    // Copied before the step runs, so the record keeps the state the panel opened with, even if
    // the step operates the accessory view.
    _shown.push_back({panel.title(), panel.requiredFileType(), panel.directory(), panel.nameFieldStringValue(),
        panel.accessoryView() != nullptr, asSheet});
    return _steps.answer(panel, "a save panel titled \"" + panel.title() + "\"");
}

PopUpButton* ScriptedSavePanel::accessoryPopUpButton(SavePanel const& panel)
{
    return panel.accessoryView() ? firstPopUpButton(*panel.accessoryView()) : nullptr;
}

} // namespace platform
