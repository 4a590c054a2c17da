#pragma once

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

    virtual void mouseDown(Event const& event) { forward(&Responder::mouseDown, event); }
    virtual void mouseDragged(Event const& event) { forward(&Responder::mouseDragged, event); }
    virtual void mouseUp(Event const& event) { forward(&Responder::mouseUp, event); }
    virtual void rightMouseDown(Event const& event) { forward(&Responder::rightMouseDown, event); }
    virtual void mouseMoved(Event const& event) { forward(&Responder::mouseMoved, event); }
    virtual void scrollWheel(Event const& event) { forward(&Responder::scrollWheel, event); }
    virtual void keyDown(Event const& event) { forward(&Responder::keyDown, event); }
    virtual void keyUp(Event const& event) { forward(&Responder::keyUp, event); }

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
