/*
 * Ties a window to its document in both directions. A request to close goes to the document, or
 * straight to the window when there is none, and the window's will-close notification is passed
 * back to the document. A connection to the document's state signal keeps the title current.
 */
#include "platform/document/WindowController.h"

#include "platform/document/Document.h"
#include "platform/document/DocumentController.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/view/Window.h"

namespace platform {

WindowController::WindowController(std::shared_ptr<Window> window)
    : _window(std::move(window))
{
    _window->setWindowController(this);
    _windowClosing = NotificationCenter::defaultCenter().addObserver(
        Window::willCloseNotification, _window.get(), [this](Notification const&) {
            if (_document)
                _document->windowControllerWillClose(*this);
        });
}

WindowController::~WindowController()
{
    _window->setWindowController(nullptr);
}

void WindowController::setDocument(Document* document)
{
    _document = document;
    // Setting the unchanged flag again moves the title connection to the new document.
    setShouldSynchronizeTitle(_synchronizesTitle);
}

void WindowController::setShouldSynchronizeTitle(bool synchronizes)
{
    _synchronizesTitle = synchronizes;
    // Dropped before the early return, so a former document can no longer retitle this window.
    _documentState.reset();
    if (!_document || !_synchronizesTitle)
        return;
    _documentState = _document->stateChanged().connect([this] { synchronizeWindowTitleWithDocumentName(); });
    synchronizeWindowTitleWithDocumentName();
}

void WindowController::performClose()
{
    if (_document)
        _document->performClose();
    else
        _window->close();
}

void WindowController::synchronizeWindowTitleWithDocumentName()
{
    if (!_document)
        return;
    auto const& application = DocumentController::shared().applicationName();
    // An edited "Notes" in "Editor" becomes "*Notes — Editor", or "*Notes" without an application
    // name.
    std::string title = (_document->isDocumentEdited() ? "*" : "") + _document->displayName();
    _window->setTitle(application.empty() ? title : title + " \u2014 " + application);
}

} // namespace platform
