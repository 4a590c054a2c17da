#pragma once

#include <memory>

#include "platform/event/Responder.h"

namespace platform {

class Document;
class Window;

// Owns a window and links it to its document (which may be none).
class WindowController : public Responder {
public:
    explicit WindowController(std::shared_ptr<Window> window);
    ~WindowController() override;

    Window* window() const { return _window.get(); }
    Document* document() const { return _document; }
    void setDocument(Document* document) { _document = document; }

private:
    std::shared_ptr<Window> _window;
    Document* _document = nullptr;
};

} // namespace platform
