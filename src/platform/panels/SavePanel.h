#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/controls/ChangeSignal.h"

namespace platform {

class View;
class Window;

// The panel in which the user picks a folder and a name to save a file under: a title, a file-name extension
// that the name must end in, and an accessory view of the program's own below the file browser. It runs modally
// or as a sheet of a window and answers OK with the chosen path, or Cancel. Main thread only.
//
// Where the panel really shows is its backend's business: the desktop's file dialog, or a script in tests.
class SavePanel : public std::enable_shared_from_this<SavePanel> {
public:
    enum class Response { Cancel = 0, OK = 1 };
    using Completion = std::function<void(Response)>;

    // Shows a panel and lets the user choose; answers the path chosen, or none when the user cancelled.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual std::optional<std::string> runModal(SavePanel& panel) = 0;
        // Returns at once and calls done later, on the main thread.
        virtual void beginSheet(SavePanel& panel, Window& window, std::function<void(std::optional<std::string>)> done)
            = 0;
    };

    static std::shared_ptr<SavePanel> make() { return std::make_shared<SavePanel>(); }

    std::string const& title() const { return _title; }
    void setTitle(std::string title) { _title = std::move(title); }
    // Without the dot; empty allows any name.
    std::string const& requiredFileType() const { return _requiredFileType; }
    // A panel that shows follows at once: its name takes the new extension in place of the old one.
    void setRequiredFileType(std::string extension);
    View* accessoryView() const { return _accessoryView.get(); }
    void setAccessoryView(std::shared_ptr<View> view) { _accessoryView = std::move(view); }
    // Where the panel starts (a leading "~" given to runModal or beginSheet stands for the home folder), and the
    // name it proposes.
    std::string const& directory() const { return _directory; }
    std::string const& nameFieldStringValue() const { return _name; }

    // Fires when the required file type changes while the panel shows.
    ChangeSignal& requiredFileTypeChanged() { return _requiredFileTypeChanged; }

    Response runModal(std::string directory, std::string name);
    // The panel stays alive until done has been called.
    void beginSheet(std::string directory, std::string name, Window& window, Completion done);
    // The path chosen when the panel answered OK, ending in the required extension.
    std::string const& filename() const { return _filename; }

    // The name as it is when it ends in the extension (in any case), else with the extension added.
    static std::string nameWithExtension(std::string const& name, std::string const& extension);
    // The name with its extension, if any, replaced by another one.
    static std::string nameWithReplacedExtension(std::string const& name, std::string const& extension);

    // Puts a backend in place and answers the one it replaces; without one, showing a panel is a programming
    // error (std::logic_error).
    static std::unique_ptr<Backend> setBackend(std::unique_ptr<Backend> backend);

private:
    void prepare(std::string directory, std::string name);
    Response take(std::optional<std::string> const& chosen);

    std::string _title;
    std::string _requiredFileType;
    std::shared_ptr<View> _accessoryView;
    std::string _directory;
    std::string _name;
    std::string _filename;
    ChangeSignal _requiredFileTypeChanged;
};

} // namespace platform
