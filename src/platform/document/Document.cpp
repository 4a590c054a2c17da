/*
 * Carries a document through its life: reading, counting changes, saving, reverting and closing.
 * The undo manager's notifications drive the change count, and the count decides whether closing
 * has to ask first. Saving and reverting go through the data methods that a subclass overrides,
 * and clear the count only after they succeed. Questions run as sheets that answer later through a
 * completion, so their callbacks hold a shared reference to the document; it must therefore be
 * owned by a shared_ptr before these commands are used.
 */
#include "platform/document/Document.h"

#include "platform/document/DocumentController.h"
#include "platform/document/WindowController.h"
#include "platform/files/FileContents.h"
#include "platform/files/ReplacementFile.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/panels/Alert.h"
#include "platform/panels/SavePanel.h"
#include "platform/panels/Sheet.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/view/Window.h"

namespace platform {

namespace {

std::string quoted(std::string const& name)
{
    return "\u201C" + name + "\u201D";
}

// The text for key with %name% replaced by the document's name.
std::string localizedWithName(std::string const& key, std::string const& name)
{
    return localizedString(key, "%name%", quoted(name));
}

} // namespace

Document::Document()
{
    observeUndoManager();
}

Document::~Document() = default;

// Every step the user takes, undoes or redoes is a change of the document.
void Document::observeUndoManager()
{
    auto& center = NotificationCenter::defaultCenter();
    // Observes only this document's own undo manager, so steps in other documents don't count
    // here. The callbacks hold a bare this, which is why the subscriptions are kept in the
    // document itself.
    auto observe = [&](char const* name, ChangeType change) {
        _undoObservations.push_back(center.addObserver(
            name, &_undoManager, [this, change](Notification const&) { updateChangeCount(change); }));
    };
    observe(UndoManager::didCloseUndoGroupNotification, ChangeType::Done);
    observe(UndoManager::didUndoChangeNotification, ChangeType::Undone);
    observe(UndoManager::didRedoChangeNotification, ChangeType::Redone);
}

void Document::setFileURL(std::filesystem::path url)
{
    // Saving again to the same file leaves the name as it was, so nobody is notified.
    if (url == _fileURL)
        return;
    _fileURL = std::move(url);
    _stateChanged.notify();
}

std::string Document::displayName() const
{
    if (!_fileURL.empty())
        return _fileURL.filename().string();
    return _untitledName.empty() ? localizedString("BTUntitledDocumentName") : _untitledName;
}

void Document::setUntitledName(std::string name)
{
    _untitledName = std::move(name);
    _stateChanged.notify();
}

void Document::updateChangeCount(ChangeType change)
{
    // Two edits after a save give 2, and two undos bring it back to 0, unedited. Undoing a step
    // from before the save gives -1, which counts as edited too, and redoing it returns to 0.
    bool wasEdited = isDocumentEdited();
    switch (change) {
    case ChangeType::Done:
        // A new step after undoing past the saved state clears the redo that led back to it.
        _changeCount
            = _changeCount < 0 || _changeCount == cannotReachSavedState ? cannotReachSavedState : _changeCount + 1;
        break;
    case ChangeType::Undone:
        // The marker for an unreachable saved state stays put through undo and redo; only Cleared
        // leaves it. Counting on from it would lose the marker.
        _changeCount -= _changeCount == cannotReachSavedState ? 0 : 1;
        break;
    case ChangeType::Redone:
        _changeCount += _changeCount == cannotReachSavedState ? 0 : 1;
        break;
    case ChangeType::Cleared:
        _changeCount = 0;
        break;
    }
    // Listeners hear only of a switch between edited and unedited: going from 0 to 1 notifies,
    // going from 1 to 2 doesn't.
    if (isDocumentEdited() != wasEdited)
        _stateChanged.notify();
}

void Document::addWindowController(std::unique_ptr<WindowController> controller)
{
    controller->setDocument(this);
    controller->setShouldSynchronizeTitle(true);
    _windowControllers.push_back(std::move(controller));
}

void Document::showWindows()
{
    for (auto const& controller : _windowControllers) {
        // A window gets its place on the screen before it is shown. One that already has a host is
        // left where it is, so calling this again for an open document just shows its windows.
        DocumentController::shared().presentWindow(controller->sharedWindow());
        controller->window()->show();
    }
}

Window* Document::windowForSheet() const
{
    return _windowControllers.empty() ? nullptr : _windowControllers.front()->window();
}

bool Document::readFromData(std::span<std::byte const>, std::string const& typeName, Error* error)
{
    // The base knows no format; a subclass that can read one overrides this.
    report(error, Error::withDescription("Documents of the type " + quoted(typeName) + " can't be read."));
    return false;
}

std::optional<std::vector<std::byte>> Document::dataOfType(std::string const& typeName, Error* error)
{
    report(error, Error::withDescription("Documents of the type " + quoted(typeName) + " can't be written."));
    return std::nullopt;
}

bool Document::readFromURL(std::filesystem::path const& url, std::string const& typeName, Error* error)
{
    std::vector<std::byte> bytes;
    try {
        // Exceptions of the file layer end here and become an Error, so callers deal with a single
        // way of failing. The same goes for writeToURL.
        bytes = readFileContents(url, maximumFileSize);
    } catch (FileReadError const& failure) {
        report(error, Error::withDescription(failure.what()));
        return false;
    }
    return readFromData(bytes, typeName, error);
}

bool Document::writeToURL(std::filesystem::path const& url, std::string const& typeName, Error* error)
{
    auto data = dataOfType(typeName, error);
    if (!data)
        return false;
    // The data is complete before the file is touched, so a document that can't produce its
    // contents leaves the file as it was.
    try {
        writeFileContents(url, *data);
    } catch (FileWriteError const& failure) {
        report(error, Error::withDescription(failure.what()));
        return false;
    }
    return true;
}

bool Document::saveToURL(std::filesystem::path const& url, std::string const& typeName, Error* error)
{
    // Type, file and change count stay as they were when writing fails, so the document still
    // counts as edited and keeps its old file.
    if (!writeToURL(url, typeName, error))
        return false;
    setFileType(typeName);
    setFileURL(url);
    updateChangeCount(ChangeType::Cleared);
    return true;
}

bool Document::revertToContentsOfURL(std::filesystem::path const& url, std::string const& typeName, Error* error)
{
    if (!readFromURL(url, typeName, error))
        return false;
    // The recorded steps belong to the contents just replaced and must not be applied to the new
    // ones. They go only after reading has succeeded; a failure leaves the history in place.
    _undoManager.removeAllActions();
    updateChangeCount(ChangeType::Cleared);
    return true;
}

void Document::saveDocument(Completion done)
{
    // Without a file there is nowhere to write yet, so the user picks one, and done is passed on
    // to hear the outcome of that.
    if (_fileURL.empty()) {
        saveDocumentAs(std::move(done));
        return;
    }
    Error error;
    bool saved = saveToURL(_fileURL, _fileType, &error);
    if (!saved)
        presentError(error);
    if (done)
        done(saved);
}

void Document::saveDocumentAs(Completion done)
{
    if (!done)
        done = [](bool) {};
    auto* window = windowForSheet();
    auto panel = SavePanel::make();
    panel->setRequiredFileType(DocumentController::shared().extensionForType(_fileType));
    auto folder = _fileURL.empty() ? std::string("~") : _fileURL.parent_path().string();
    // The name is offered without its extension, which the panel is told separately: "Report.txt"
    // is offered as "Report".
    auto name = _fileURL.empty() ? displayName() : _fileURL.stem().string();
    // Holds the document and the panel, since a sheet answers after this method has returned.
    // Cancelling counts as not saved.
    auto chosen = [self = shared_from_this(), panel, done = std::move(done)](SavePanel::Response response) {
        if (response != SavePanel::Response::OK)
            return done(false);
        Error error;
        bool saved = self->saveToURL(panel->filename(), self->_fileType, &error);
        if (!saved)
            self->presentError(error);
        done(saved);
    };
    // Both ways end in the same callback: the sheet calls it later, the modal panel's answer is
    // passed to it right here.
    if (window)
        panel->beginSheet(folder, name, *window, std::move(chosen));
    else
        chosen(panel->runModal(folder, name));
}

void Document::revertDocumentToSaved()
{
    auto* window = windowForSheet();
    // The question needs a window to appear on, and a window takes one sheet at a time.
    if (_fileURL.empty() || !window || Sheet::attachedTo(*window))
        return;
    auto alert = Alert::make();
    alert->setMessageText(localizedWithName("BTRevertDocumentTitle", displayName()));
    alert->setInformativeText(localizedString("BTRevertDocumentMessage"));
    alert->addButtonWithTitle(localizedString("BTRevert"));
    alert->addButtonWithTitle(localizedString("BTCancel"));
    // Buttons are numbered in the order they were added, so 0 is Revert; Cancel changes nothing.
    alert->beginSheet(*window, [self = shared_from_this()](int button) {
        Error error;
        if (button == 0 && !self->revertToContentsOfURL(self->_fileURL, self->_fileType, &error))
            self->presentError(error);
    });
}

void Document::performClose()
{
    canClose([self = shared_from_this()](bool mayClose) {
        if (mayClose)
            self->close();
    });
}

void Document::canClose(Completion done)
{
    // A closed document answers yes even when its changes were discarded, so nobody is asked about
    // it a second time.
    if (!isDocumentEdited() || _closed) {
        done(true);
        return;
    }
    askToSave(std::move(done));
}

// Save, Don't Save or Cancel, on the document's window in front. A window with a question up already can't be
// asked another: the document stays.
void Document::askToSave(Completion done)
{
    auto* window = windowForSheet();
    if (!window || Sheet::attachedTo(*window)) {
        done(false);
        return;
    }
    window->show();
    auto alert = Alert::make();
    alert->setMessageText(localizedWithName("BTSaveChangesTitle", displayName()));
    alert->setInformativeText(localizedString("BTSaveChangesMessage"));
    alert->addButtonWithTitle(localizedString("BTSave"));
    alert->addButtonWithTitle(localizedString("BTDontSave"));
    alert->addButtonWithTitle(localizedString("BTCancel"));
    // Save closes only if the saving works out: a failure, or cancelling the save panel of an
    // untitled document, passes false on and the document stays. Don't Save is button 1 and allows
    // closing; Cancel doesn't.
    alert->beginSheet(*window, [self = shared_from_this(), done = std::move(done)](int button) {
        if (button == 0)
            self->saveDocument(done);
        else
            done(button == 1);
    });
}

void Document::close()
{
    if (_closed)
        return;
    // Set before the windows close, because a closing window reports back through
    // windowControllerWillClose, which calls close again; that second call must return at once.
    _closed = true;
    // Keeps the document alive to the end of this method, whatever the closing windows let go of.
    // Locking the weak pointer gives null for a document no shared_ptr owns, where
    // shared_from_this would throw.
    auto keepAlive = weak_from_this().lock();
    for (auto const& controller : _windowControllers)
        controller->window()->close();
    DocumentController::shared().removeDocument(*this);
}

void Document::windowControllerWillClose(WindowController&)
{
    // One window per document: when it goes, the document goes.
    close();
}

void Document::presentError(Error const& error, Window* window)
{
    // The user cancelled it and knows, so there is nothing to tell.
    if (error.isUserCancelled())
        return;
    auto alert = Alert::make();
    alert->setStyle(Alert::Style::Critical);
    alert->setMessageText(error.description);
    if (window)
        alert->beginSheet(*window, [](int) {});
    else
        alert->runModal();
}

} // namespace platform
