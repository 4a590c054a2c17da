/*
 * Builds the loading panel by way of a named window description: the constructor loads the name,
 * which runs build on the new controller, and build fills both members.
 */
#include "document/BTProgressPanelController.h"

#include "platform/controls/ProgressIndicator.h"
#include "platform/panels/AlertPanel.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/resources/WindowDescriptions.h"

namespace {

// Registers during static initialization, so the name is known before a controller is constructed
// in normal running.
bool const registered
    = platform::WindowDescriptions::add(BTProgressPanelController::panelNibName, &BTProgressPanelController::build);

} // namespace

BTProgressPanelController::BTProgressPanelController()
{
    platform::WindowDescriptions::load(panelNibName, *this);
}

// The face of an alert without buttons, with the bar below its message.
void BTProgressPanelController::build(BTProgressPanelController& owner)
{
    constexpr float margin = 20, barHeight = 14;
    owner._panel = std::make_shared<platform::AlertPanel>(
        platform::localizedString("BTLoadingProject"), "", std::vector<std::string> {});
    // Measured before the panel grows by 34 points, the bar's 14 and a margin of 20.
    auto size = owner._panel->frame().size;
    owner._panel->setFrameSize(platform::Size {size.width, size.height + barHeight + margin});
    owner._progressIndicator
        = platform::ProgressIndicator::make(platform::Rect(margin, margin, size.width - 2 * margin, barHeight));
    owner._progressIndicator->setMinValue(0);
    // Matches the fraction that BTProjectFile::decode reports.
    owner._progressIndicator->setMaxValue(1);
    owner._panel->addSubview(owner._progressIndicator);
}
