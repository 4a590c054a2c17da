/*
 * Routes edit commands along the responder chain: one search finds the target, and both the menu
 * state and the dispatch use it.
 */
#include "platform/event/Responder.h"

namespace platform {

Responder* Responder::editCommandTarget(EditCommand command)
{
    for (Responder* responder = this; responder; responder = responder->nextResponder()) {
        // A responder that answers a disabled state still ends the search, so those behind it are
        // not asked.
        if (responder->editCommandState(command))
            return responder;
    }
    return nullptr;
}

EditCommandState Responder::menuItemState(EditCommand command)
{
    auto* target = editCommandTarget(command);
    return target ? *target->editCommandState(command) : EditCommandState {};
}

bool Responder::sendEditCommand(EditCommand command)
{
    auto* target = editCommandTarget(command);
    if (!target || !target->editCommandState(command)->enabled)
        return false;
    target->performEditCommand(command);
    return true;
}

} // namespace platform
