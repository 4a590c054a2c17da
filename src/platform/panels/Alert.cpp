/*
 * Passes an alert to the installed backend, making sure first that it has a button. Modal alerts
 * require a backend; sheets fall back to AlertSheet.
 */
#include "platform/panels/Alert.h"

#include "platform/panels/AlertSheet.h"
#include "platform/panels/BackendSlot.h"
#include "platform/resources/LocalizedStrings.h"

namespace platform {

namespace {

Alert::Backend& backend()
{
    return BackendSlot<Alert::Backend>::required("alerts");
}

} // namespace

void Alert::ensureButton()
{
    if (_buttonTitles.empty())
        _buttonTitles.push_back(localizedString("OK"));
}

int Alert::runModal()
{
    ensureButton();
    return backend().runModal(*this);
}

void Alert::beginSheet(Window& window, Completion done)
{
    ensureButton();
    // The captured self keeps the alert alive until the completion is released. shared_from_this
    // throws unless a shared_ptr owns the alert, as one from make() is.
    Completion answer = [self = shared_from_this(), done = std::move(done)](int index) { done(index); };
    if (auto* backend = BackendSlot<Backend>::installed())
        backend->beginSheet(*this, window, std::move(answer));
    else
        AlertSheet::beginAlertSheet(*this, window, std::move(answer));
}

std::unique_ptr<Alert::Backend> Alert::setBackend(std::unique_ptr<Backend> backend)
{
    return BackendSlot<Backend>::replace(std::move(backend));
}

} // namespace platform
