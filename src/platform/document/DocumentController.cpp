/*
 * Holds the list of open documents and is their owner from opening to closing. Opening makes a
 * document through the factory of its type, reads the file if there is one, adds it to the list
 * and only then builds and shows its windows, which come back here to be placed. A closing
 * document calls removeDocument, which parks it until a later turn of the run loop. Before
 * quitting, the edited documents can be reviewed one after another, each answer leading to the
 * next question.
 */
#include "platform/document/DocumentController.h"

#include <algorithm>

#include "platform/document/Document.h"
#include "platform/panels/OpenPanel.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/runloop/RunLoop.h"
#include "platform/view/Window.h"

namespace platform {

DocumentController& DocumentController::shared()
{
    static DocumentController controller;
    return controller;
}

void DocumentController::addDocumentType(DocumentType type)
{
    _types.push_back(std::move(type));
}

std::string DocumentController::defaultType() const
{
    return _types.empty() ? std::string() : _types.front().name;
}

DocumentController::DocumentType const* DocumentController::typeNamed(std::string const& name) const
{
    // The pointer returned points into the list of types and is good only until a type is added or
    // the types are cleared.
    auto found = std::find_if(_types.begin(), _types.end(), [&](auto const& type) { return type.name == name; });
    return found == _types.end() ? nullptr : &*found;
}

std::string DocumentController::extensionForType(std::string const& typeName) const
{
    auto const* type = typeNamed(typeName);
    return type ? type->extension : std::string();
}

std::string DocumentController::typeForURL(std::filesystem::path const& url) const
{
    // The path's extension comes with its dot and the types' without, so "notes.txt" gives ".txt"
    // and matches a type with "txt". Types without an extension are passed over, and of two with
    // the same one the first added wins.
    auto extension = url.extension().string();
    for (auto const& type : _types) {
        if (!type.extension.empty() && extension == "." + type.extension)
            return type.name;
    }
    return defaultType();
}

// Each new window a little right of and below the one before, so that none hides another exactly.
void DocumentController::presentWindow(std::shared_ptr<Window> window)
{
    // A window that has a host is on the screen already and must not be moved again.
    if (!_windowPresenter || window->host())
        return;
    // The new document is already in the list, so the first gets step 0, the third 48, and the
    // ninth starts over at 0. The max keeps the unsigned subtraction from wrapping when the list
    // is empty.
    float step = 24.0f * static_cast<float>((std::max<std::size_t>(_documents.size(), 1) - 1) % 8);
    Point origin = window->contentRect().origin;
    window->setContentOrigin(Point {origin.x + step, origin.y - step});
    _windowPresenter(std::move(window));
}

std::shared_ptr<Document> DocumentController::documentForURL(std::filesystem::path const& url) const
{
    std::error_code failure;
    for (auto const& document : _documents) {
        // Compares the files themselves, not the spelling of their paths, so a link to an open
        // file finds its document. Passing an error code makes a missing file count as different
        // instead of throwing.
        if (!document->fileURL().empty() && std::filesystem::equivalent(document->fileURL(), url, failure))
            return document;
    }
    return nullptr;
}

std::shared_ptr<Document> DocumentController::makeDocument(std::string const& typeName, Error* error) const
{
    auto const* type = typeNamed(typeName);
    if (!type) {
        report(error, Error::withDescription("There is no kind of document to make."));
        return nullptr;
    }
    auto document = type->make();
    document->setFileType(typeName);
    return document;
}

std::shared_ptr<Document> DocumentController::openUntitledDocument(Error* error)
{
    auto document = makeDocument(defaultType(), error);
    if (!document)
        return nullptr;
    // The name is set before the windows are made, so they can show it from the start.
    document->setUntitledName(nextUntitledName());
    addDocument(document);
    document->makeWindowControllers();
    document->showWindows();
    return document;
}

std::shared_ptr<Document> DocumentController::openDocumentWithContentsOfURL(
    std::filesystem::path const& url, Error* error)
{
    // A file has one document at most: opening it again brings up the windows it has, with any
    // unsaved changes intact.
    if (auto open = documentForURL(url)) {
        open->showWindows();
        return open;
    }
    auto typeName = typeForURL(url);
    auto document = makeDocument(typeName, error);
    // Read before it is added, so a file that can't be read leaves no document in the list and no
    // window behind.
    if (!document || !document->readFromURL(url, typeName, error))
        return nullptr;
    // An absolute path still leads to the file if the working directory changes later.
    document->setFileURL(std::filesystem::absolute(url));
    addDocument(document);
    document->makeWindowControllers();
    document->showWindows();
    return document;
}

void DocumentController::addDocument(std::shared_ptr<Document> document)
{
    _documents.push_back(std::move(document));
}

void DocumentController::removeDocument(Document& document)
{
    // Found by address; a document that isn't in the list, or was removed before, is ignored.
    auto found
        = std::find_if(_documents.begin(), _documents.end(), [&](auto const& held) { return held.get() == &document; });
    if (found == _documents.end())
        return;
    // Whatever closed it may still be at work on it: it goes on the next turn of the loop.
    _closedDocuments.push_back(std::move(*found));
    _documents.erase(found);
    RunLoop::main().scheduleTimer(0, false, [this] { _closedDocuments.clear(); });
}

void DocumentController::newDocument()
{
    Error error;
    if (!openUntitledDocument(&error))
        Document::presentError(error, nullptr);
}

void DocumentController::openDocument()
{
    auto panel = OpenPanel::make();
    panel->setAllowedFileTypes({extensionForType(defaultType())});
    // Cancelling the panel is no error and ends quietly.
    if (panel->runModal() != OpenPanel::Response::OK)
        return;
    Error error;
    if (!openDocumentWithContentsOfURL(panel->filename(), &error))
        Document::presentError(error, nullptr);
}

void DocumentController::reviewUnsavedDocuments(std::function<void(bool)> done)
{
    // A list of its own, because closing documents changes _documents during the review. The weak
    // pointers let a document that goes away in the meantime be skipped.
    std::vector<std::weak_ptr<Document>> pending;
    for (auto const& document : _documents) {
        if (document->isDocumentEdited())
            pending.push_back(document);
    }
    reviewNext(std::move(pending), std::move(done));
}

void DocumentController::reviewNext(std::vector<std::weak_ptr<Document>> pending, std::function<void(bool)> done)
{
    std::shared_ptr<Document> document;
    while (!document && !pending.empty()) {
        document = pending.front().lock();
        pending.erase(pending.begin());
    }
    if (!document) {
        done(true);
        return;
    }
    // The answer may come much later from a sheet, so the callback holds the document and the rest
    // of the list. One refusal ends the review with false; documents closed before it stay closed.
    document->canClose([this, document, pending = std::move(pending), done = std::move(done)](bool mayClose) {
        if (!mayClose)
            return done(false);
        document->close();
        reviewNext(pending, done);
    });
}

std::string DocumentController::nextUntitledName()
{
    auto name = localizedString("BTUntitledDocumentName");
    // The first is plain "Untitled", the second "Untitled 2", in the user's language. The count
    // doesn't go down when documents close, so a number isn't given twice before reset.
    return ++_untitledCount == 1 ? name : name + " " + std::to_string(_untitledCount);
}

void DocumentController::reset()
{
    // The documents are dropped without being asked about or closed, so unsaved changes go with
    // them.
    _documents.clear();
    _closedDocuments.clear();
    _types.clear();
    _windowPresenter = {};
    _untitledCount = 0;
}

} // namespace platform
