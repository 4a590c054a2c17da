/*
 * Stands in for the alert backend while a ScriptedAlerts lives: modal alerts and sheets both go
 * through answer, which records the alert and runs the next step.
 */
#include "platform/host/offscreen/ScriptedAlerts.h"

#include "platform/runloop/RunLoop.h"

namespace platform {

class ScriptedAlerts::Backend final : public Alert::Backend {
public:
    explicit Backend(ScriptedAlerts& script)
        : _script(script)
    {
    }

    int runModal(Alert const& alert) override { return _script.answer(alert, false); }

    void beginSheet(Alert const& alert, Window&, Alert::Completion done) override
    {
        // The step runs now, while the sheet begins; only the completion waits for the timer.
        int answer = _script.answer(alert, true);
        RunLoop::main().scheduleTimer(0, false, [answer, done = std::move(done)] { done(answer); });
    }

private:
    ScriptedAlerts& _script;
};

ScriptedAlerts::ScriptedAlerts()
    : _previous(Alert::setBackend(std::make_unique<Backend>(*this)))
{
}

ScriptedAlerts::~ScriptedAlerts()
{
    // Nested scripts must end in reverse order, or an outdated backend is put back.
    Alert::setBackend(std::move(_previous));
}

void ScriptedAlerts::press(int buttonIndex)
{
    then([buttonIndex](Alert const&) { return buttonIndex; });
}

int ScriptedAlerts::answer(Alert const& alert, bool asSheet)
{
    // Recorded first, so an alert that finds no step left is still in shown().
    _shown.push_back({alert.style(), alert.messageText(), alert.informativeText(), alert.buttonTitles(), asSheet});
    return _steps.answer(alert, "an alert saying \"" + alert.messageText() + "\"");
}

} // namespace platform
