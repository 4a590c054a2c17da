/*
 * Turns a plain Space into play or stop on the window's document and passes other keys to
 * WindowController.
 */
#include "document/BTDocumentWindowController.h"

#include "document/BTDocument.h"
#include "platform/event/Event.h"

namespace ModifierFlag = platform::ModifierFlag;

void BTDocumentWindowController::keyDown(platform::Event const& event)
{
    // Shift isn't tested, so it doesn't rule out a Space.
    bool plain = !event.hasModifier(ModifierFlag::Command | ModifierFlag::Control | ModifierFlag::Option);
    if (auto* document = dynamic_cast<BTDocument*>(this->document()); document && plain && event.characters() == " ")
        document->playOrStopSound();
    else
        WindowController::keyDown(event);
}
