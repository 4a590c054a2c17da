#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/controls/ChangeSignal.h"
#include "platform/document/Error.h"
#include "platform/notify/Subscription.h"
#include "platform/undo/UndoManager.h"

namespace platform {

class Window;
class WindowController;

// A document: what its windows edit, with the undo manager that every view of those windows records into, the
// file it was read from or saved to, and whether it holds changes that are not saved, counted from its undo
// manager. The commands of the File menu (save, save as, revert, close) report every failure to the user and ask
// before anything unsaved is lost. Documents that the controller opens are shared objects. Main thread only.
class Document : public std::enable_shared_from_this<Document> {
public:
    enum class ChangeType { Done, Undone, Redone, Cleared };
    using Completion = std::function<void(bool)>;

    Document();
    virtual ~Document();
    Document(Document const&) = delete;
    Document& operator=(Document const&) = delete;

    UndoManager& undoManager() { return _undoManager; }

    // The file the document was read from or last saved to; empty while it has none.
    std::filesystem::path const& fileURL() const { return _fileURL; }
    void setFileURL(std::filesystem::path url);
    std::string const& fileType() const { return _fileType; }
    void setFileType(std::string type) { _fileType = std::move(type); }
    // The file's name, or the name the controller gave the untitled document ("Untitled 2").
    std::string displayName() const;
    void setUntitledName(std::string name);

    // Whether changes were made since the document was opened, saved or reverted; undoing back to that state
    // clears it again.
    bool isDocumentEdited() const { return _changeCount != 0; }
    void updateChangeCount(ChangeType change);
    // Fires when the display name or the edited state changes.
    ChangeSignal& stateChanged() { return _stateChanged; }

    // Builds the document's windows; the base builds none.
    virtual void makeWindowControllers() { }
    void addWindowController(std::unique_ptr<WindowController> controller);
    std::vector<std::unique_ptr<WindowController>> const& windowControllers() const { return _windowControllers; }
    // Puts every window of the document on the screen, in front.
    virtual void showWindows();
    // The window that questions and errors about the document appear on; none while it has no window.
    Window* windowForSheet() const;

    // The contents in a file type; the base reads and writes none. A failure answers false or none and fills the
    // error where the caller asked for one.
    virtual bool readFromData(std::span<std::byte const> data, std::string const& typeName, Error* error);
    virtual std::optional<std::vector<std::byte>> dataOfType(std::string const& typeName, Error* error);
    bool readFromURL(std::filesystem::path const& url, std::string const& typeName, Error* error);
    // Written whole under a temporary name beside the file, then renamed over it: a failure keeps the old file.
    bool writeToURL(std::filesystem::path const& url, std::string const& typeName, Error* error);
    // Writes the file and makes it the document's, with no unsaved changes from then on.
    bool saveToURL(std::filesystem::path const& url, std::string const& typeName, Error* error);
    // Reads the file again in place of what the document holds; nothing of before can be undone afterwards.
    virtual bool revertToContentsOfURL(std::filesystem::path const& url, std::string const& typeName, Error* error);

    // The File menu. done, when given, hears whether the document was saved.
    void saveDocument(Completion done = {});
    void saveDocumentAs(Completion done = {});
    // Asks first; nothing happens for a document without a file.
    void revertDocumentToSaved();
    // Closes now when nothing would be lost, and otherwise once the user has saved or chosen not to.
    void performClose();
    // done(true) when the document may close: nothing unsaved, saved now, or the user chose not to save.
    void canClose(Completion done);
    // Closes the document's windows and leaves the controller; the document goes once nothing holds it.
    virtual void close();
    bool isClosed() const { return _closed; }

    // Tells the user in an alert on the document's window; a cancelled operation tells nothing.
    void presentError(Error const& error) { presentError(error, windowForSheet()); }
    // The same as a sheet of the window, or in a panel of its own without one.
    static void presentError(Error const& error, Window* window);

    // A window controller's window is closing, however it came to close.
    void windowControllerWillClose(WindowController& controller);

    // The largest file that readFromURL reads.
    static constexpr std::size_t maximumFileSize = std::size_t(1) << 30;

private:
    void observeUndoManager();
    void askToSave(Completion done);

    UndoManager _undoManager;
    std::filesystem::path _fileURL;
    std::string _fileType;
    std::string _untitledName;
    // Done minus undone since the last save; when the saved state can no longer be reached by undo and redo,
    // cannotReachSavedState.
    int _changeCount = 0;
    static constexpr int cannotReachSavedState = 1 << 30;
    ChangeSignal _stateChanged;
    std::vector<std::unique_ptr<WindowController>> _windowControllers;
    std::vector<Subscription> _undoObservations;
    bool _closed = false;
};

} // namespace platform
