#include "document/BTProgressPanelController.h"

#include "document/BTLabel.h"
#include "platform/controls/ProgressIndicator.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/resources/WindowDescriptions.h"

namespace {

bool const registered
    = platform::WindowDescriptions::add(BTProgressPanelController::panelNibName, &BTProgressPanelController::build);

} // namespace

BTProgressPanelController::BTProgressPanelController()
{
    platform::WindowDescriptions::load(panelNibName, *this);
}

void BTProgressPanelController::build(BTProgressPanelController& owner)
{
    owner._panel = std::make_shared<platform::View>(platform::Rect(0, 0, 320, 64));
    auto caption = BTLabel::make(platform::localizedString("BTLoadingProject"), BTLabel::Style::Caption);
    caption->setFrame(platform::Rect(20, 34, 280, 18));
    owner._panel->addSubview(caption);
    owner._progressIndicator = platform::ProgressIndicator::make(platform::Rect(20, 14, 280, 14));
    owner._progressIndicator->setMinValue(0);
    owner._progressIndicator->setMaxValue(1);
    owner._panel->addSubview(owner._progressIndicator);
}
