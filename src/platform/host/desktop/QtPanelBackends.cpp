#include "platform/host/desktop/QtPanelBackends.h"

#include "platform/host/desktop/QtAlertBackend.h"
#include "platform/host/desktop/QtOpenPanelBackend.h"
#include "platform/host/desktop/QtSavePanelBackend.h"

namespace platform {

QtPanelBackends::QtPanelBackends()
{
    SavePanel::setBackend(std::make_unique<QtSavePanelBackend>());
    OpenPanel::setBackend(std::make_unique<QtOpenPanelBackend>());
    Alert::setBackend(std::make_unique<QtAlertBackend>());
}

QtPanelBackends::~QtPanelBackends()
{
    Alert::setBackend(nullptr);
    OpenPanel::setBackend(nullptr);
    SavePanel::setBackend(nullptr);
}

} // namespace platform
