#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/document/Error.h"

namespace platform {

class Document;
class Window;

// Opens, creates and keeps the application's documents: each one lives from its opening until it closes. Knows
// the document types, the name of the application, and who puts new windows on the screen. Main thread only.
class DocumentController {
public:
    struct DocumentType {
        std::string name;
        // Without the dot.
        std::string extension;
        std::function<std::shared_ptr<Document>()> make;
    };

    static DocumentController& shared();

    // The first type added is the type of new documents.
    void addDocumentType(DocumentType type);
    std::string defaultType() const;
    std::string extensionForType(std::string const& typeName) const;
    // The type whose extension the file has; the default type for any other file.
    std::string typeForURL(std::filesystem::path const& url) const;

    std::string const& applicationName() const { return _applicationName; }
    void setApplicationName(std::string name) { _applicationName = std::move(name); }
    // Gives a new document window a place on the screen (the desktop application), cascaded from the ones before;
    // without a presenter windows stay off screen.
    void setWindowPresenter(std::function<void(std::shared_ptr<Window>)> presenter)
    {
        _windowPresenter = std::move(presenter);
    }
    void presentWindow(std::shared_ptr<Window> window);

    std::vector<std::shared_ptr<Document>> const& documents() const { return _documents; }
    // The open document of the file, or none.
    std::shared_ptr<Document> documentForURL(std::filesystem::path const& url) const;
    // A new untitled document of the default type, with its windows shown.
    std::shared_ptr<Document> openUntitledDocument(Error* error);
    // The document of the file with its windows shown: the one already open, or a new one read from the file.
    std::shared_ptr<Document> openDocumentWithContentsOfURL(std::filesystem::path const& url, Error* error);
    void addDocument(std::shared_ptr<Document> document);
    // The document is let go of once the current event is done with.
    void removeDocument(Document& document);

    // The File menu's New and Open…; failures are reported to the user.
    void newDocument();
    void openDocument();
    // Asks about every document with unsaved changes in turn, closing each that may close; done(true) when none
    // is left that the user chose to keep.
    void reviewUnsavedDocuments(std::function<void(bool)> done);
    // Lets go of every document, open or closed, and forgets the types and the presenter: before the application
    // that shows their windows goes, and between tests.
    void reset();

private:
    DocumentType const* typeNamed(std::string const& name) const;
    std::shared_ptr<Document> makeDocument(std::string const& typeName, Error* error) const;
    void reviewNext(std::vector<std::weak_ptr<Document>> pending, std::function<void(bool)> done);
    std::string nextUntitledName();

    std::vector<DocumentType> _types;
    std::vector<std::shared_ptr<Document>> _documents;
    std::vector<std::shared_ptr<Document>> _closedDocuments;
    std::string _applicationName;
    std::function<void(std::shared_ptr<Window>)> _windowPresenter;
    int _untitledCount = 0;
};

} // namespace platform
