#include "platform/document/WindowController.h"

#include "platform/view/Window.h"

namespace platform {

WindowController::WindowController(std::shared_ptr<Window> window)
    : _window(std::move(window))
{
    _window->setWindowController(this);
}

WindowController::~WindowController()
{
    _window->setWindowController(nullptr);
}

} // namespace platform
