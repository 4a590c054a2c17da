#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The panel in which the user picks an existing file to open: a title and the file-name extensions it offers
// first, though any file may still be chosen. It runs modally and answers OK with the chosen path, or Cancel.
// Main thread only.
//
// Where the panel really shows is its backend's business: the desktop's file dialog, or a script in tests.
class OpenPanel : public std::enable_shared_from_this<OpenPanel> {
public:
    enum class Response { Cancel = 0, OK = 1 };

    // Shows a panel and lets the user choose; answers the path chosen, or none when the user cancelled.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual std::optional<std::string> runModal(OpenPanel& panel) = 0;
    };

    static std::shared_ptr<OpenPanel> make() { return std::make_shared<OpenPanel>(); }

    std::string const& title() const { return _title; }
    void setTitle(std::string title) { _title = std::move(title); }
    // Without the dots; empty ones are left out.
    std::vector<std::string> const& allowedFileTypes() const { return _allowedFileTypes; }
    void setAllowedFileTypes(std::vector<std::string> extensions);

    Response runModal();
    // The path chosen when the panel answered OK.
    std::string const& filename() const { return _filename; }

    // Puts a backend in place and answers the one it replaces; without one, showing a panel is a programming
    // error (std::logic_error).
    static std::unique_ptr<Backend> setBackend(std::unique_ptr<Backend> backend);

private:
    std::string _title;
    std::vector<std::string> _allowedFileTypes;
    std::string _filename;
};

} // namespace platform
