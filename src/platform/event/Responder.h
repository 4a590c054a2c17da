#pragma once

#include <optional>

#include "platform/event/EditCommand.h"

namespace platform {

class Event;
class UndoManager;

// A link of the responder chain: events a responder does not handle go on to its next responder.
// The chain runs view → superview → … → window → window controller.
class Responder {
public:
    virtual ~Responder() = default;

    virtual Responder* nextResponder() const { return nullptr; }
    virtual bool acceptsFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return true; }
    virtual bool resignFirstResponder() { return true; }
    // Whether Tab may bring it the keys (the window's key-view loop).
    virtual bool canBecomeKeyView() const { return acceptsFirstResponder(); }

    virtual void mouseDown(Event const& event) { forward(&Responder::mouseDown, event); }
    virtual void mouseDragged(Event const& event) { forward(&Responder::mouseDragged, event); }
    virtual void mouseUp(Event const& event) { forward(&Responder::mouseUp, event); }
    virtual void rightMouseDown(Event const& event) { forward(&Responder::rightMouseDown, event); }
    // The middle button.
    virtual void otherMouseDown(Event const& event) { forward(&Responder::otherMouseDown, event); }
    virtual void mouseMoved(Event const& event) { forward(&Responder::mouseMoved, event); }
    virtual void scrollWheel(Event const& event) { forward(&Responder::scrollWheel, event); }
    virtual void keyDown(Event const& event) { forward(&Responder::keyDown, event); }
    virtual void keyUp(Event const& event) { forward(&Responder::keyUp, event); }

    // A responder that takes an edit command answers its menu item's state; the others answer nothing.
    virtual std::optional<EditCommandState> editCommandState(EditCommand) const { return std::nullopt; }
    // Carries out a command that this responder takes.
    virtual void performEditCommand(EditCommand) { }
    // The first responder from this one along the chain that takes the command, or nullptr.
    Responder* editCommandTarget(EditCommand command);
    // What the command's menu item shows, from its target; disabled and untitled when nothing takes it.
    EditCommandState menuItemState(EditCommand command);
    // Carries the command out at its target if it is enabled there; answers whether it was.
    bool sendEditCommand(EditCommand command);

    // The undo manager of the chain; views answer their document's (see View).
    virtual UndoManager* undoManager() const
    {
        auto* next = nextResponder();
        return next ? next->undoManager() : nullptr;
    }

private:
    void forward(void (Responder::*handler)(Event const&), Event const& event)
    {
        if (auto* next = nextResponder())
            (next->*handler)(event);
    }
};

} // namespace platform
