/*
 * Installs a backend that records the file types of each open panel and lets the next scripted
 * step answer it, then puts the previous backend back.
 */
#include "platform/host/offscreen/ScriptedOpenPanel.h"

namespace platform {

class ScriptedOpenPanel::Backend final : public OpenPanel::Backend {
public:
    explicit Backend(ScriptedOpenPanel& script)
        : _script(script)
    {
    }

    std::optional<std::string> runModal(OpenPanel& panel) override
    {
        // Recorded before the step runs, so neither a change it makes to the panel nor an
        // exhausted script alters the record.
        _script._shown.push_back(panel.allowedFileTypes());
        return _script._steps.answer(panel, "an open panel");
    }

private:
    ScriptedOpenPanel& _script;
};

ScriptedOpenPanel::ScriptedOpenPanel()
    : _previous(OpenPanel::setBackend(std::make_unique<Backend>(*this)))
{
}

ScriptedOpenPanel::~ScriptedOpenPanel()
{
    OpenPanel::setBackend(std::move(_previous));
}

void ScriptedOpenPanel::choosePath(std::string path)
{
    _steps.then([path = std::move(path)](OpenPanel&) { return path; });
}

void ScriptedOpenPanel::cancel()
{
    _steps.then([](OpenPanel&) { return std::nullopt; });
}

} // namespace platform
