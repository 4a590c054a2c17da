#include "platform/panels/Alert.h"

#include <stdexcept>
#include <utility>

#include "platform/resources/LocalizedStrings.h"

namespace platform {

namespace {

std::unique_ptr<Alert::Backend>& currentBackend()
{
    static std::unique_ptr<Alert::Backend> backend;
    return backend;
}

Alert::Backend& backend()
{
    if (!currentBackend())
        throw std::logic_error("an alert was shown, but nothing shows alerts here");
    return *currentBackend();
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
    backend().beginSheet(
        *this, window, [self = shared_from_this(), done = std::move(done)](int index) { done(index); });
}

std::unique_ptr<Alert::Backend> Alert::setBackend(std::unique_ptr<Backend> backend)
{
    return std::exchange(currentBackend(), std::move(backend));
}

} // namespace platform
