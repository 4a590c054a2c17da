/*
 * Holds the window's modal depth one higher for each loop's lifetime, so nested loops add up and
 * unwind.
 */
#include "platform/event/ModalLoop.h"

#include "platform/view/Window.h"

namespace platform {

ModalLoop::ModalLoop(Window& window)
    : _window(window)
{
    ++_window._modalDepth;
}

ModalLoop::~ModalLoop()
{
    --_window._modalDepth;
}

Event ModalLoop::nextEventMatchingMask(EventMask mask)
{
    return _window.nextEventMatchingMask(mask);
}

} // namespace platform
