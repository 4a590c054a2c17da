/*
 * Installs the save panel and alert backends on construction, and on destruction sets both back to
 * null in the reverse order.
 */
#include "platform/host/desktop/QtPanelBackends.h"

#include "platform/host/desktop/QtAlertBackend.h"
#include "platform/host/desktop/QtSavePanelBackend.h"

namespace platform {

QtPanelBackends::QtPanelBackends()
{
    SavePanel::setBackend(std::make_unique<QtSavePanelBackend>());
    Alert::setBackend(std::make_unique<QtAlertBackend>());
}

QtPanelBackends::~QtPanelBackends()
{
    Alert::setBackend(nullptr);
    SavePanel::setBackend(nullptr);
}

} // namespace platform
