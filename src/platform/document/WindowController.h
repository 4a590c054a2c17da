#pragma once

#include <memory>

#include "platform/event/Responder.h"
#include "platform/notify/Subscription.h"

namespace platform {

class Document;
class Window;

// Owns a window and links it to its document (which may be none): a request to close the window asks the document
// first, and the window's title may follow the document's name and unsaved state. Main thread only.
class WindowController : public Responder {
public:
    explicit WindowController(std::shared_ptr<Window> window);
    ~WindowController() override;
    WindowController(WindowController const&) = delete;
    WindowController& operator=(WindowController const&) = delete;

    Window* window() const { return _window.get(); }
    std::shared_ptr<Window> const& sharedWindow() const { return _window; }
    Document* document() const { return _document; }
    void setDocument(Document* document);
    // Off unless asked for: a window that the program titles itself keeps its title.
    void setShouldSynchronizeTitle(bool synchronizes);

    // The user asked to close the window: the document decides, and may ask about unsaved changes first.
    virtual void performClose();
    // "Name — Application", with a leading asterisk while the document has unsaved changes.
    void synchronizeWindowTitleWithDocumentName();

private:
    std::shared_ptr<Window> _window;
    Document* _document = nullptr;
    bool _synchronizesTitle = false;
    Subscription _documentState;
    Subscription _windowClosing;
};

} // namespace platform
