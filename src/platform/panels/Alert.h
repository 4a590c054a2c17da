#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Window;

// A question or a message for the user: a message, an informative text below it and buttons. The first button is
// the default (Return); with more than one, the last one is the cancel button (Escape). It runs modally or as a
// sheet of a window and answers the index of the button pressed. Main thread only.
//
// A modal alert shows where its backend puts it: the desktop's message box, or a script in tests. A sheet is the
// framework's own AlertSheet over the window, the same on every host, unless a backend takes it instead (a
// test's script).
class Alert : public std::enable_shared_from_this<Alert> {
public:
    enum class Style { Warning = 0, Informational = 1, Critical = 2 };
    using Completion = std::function<void(int buttonIndex)>;

    class Backend {
    public:
        virtual ~Backend() = default;
        virtual int runModal(Alert const& alert) = 0;
        // Returns at once and calls done later, on the main thread.
        virtual void beginSheet(Alert const& alert, Window& window, Completion done) = 0;
    };

    static std::shared_ptr<Alert> make() { return std::make_shared<Alert>(); }

    Style style() const { return _style; }
    void setStyle(Style style) { _style = style; }
    std::string const& messageText() const { return _messageText; }
    void setMessageText(std::string text) { _messageText = std::move(text); }
    std::string const& informativeText() const { return _informativeText; }
    void setInformativeText(std::string text) { _informativeText = std::move(text); }
    std::vector<std::string> const& buttonTitles() const { return _buttonTitles; }
    void addButtonWithTitle(std::string title) { _buttonTitles.push_back(std::move(title)); }

    // An alert without buttons gets one titled "OK".
    int runModal();
    // The alert stays alive until done has been called. A window shows one sheet at a time: while it shows one,
    // this alert is not shown and never answered.
    void beginSheet(Window& window, Completion done);

    // Puts a backend in place and answers the one it replaces; without one, running an alert modally is a
    // programming error (std::logic_error).
    static std::unique_ptr<Backend> setBackend(std::unique_ptr<Backend> backend);

private:
    void ensureButton();

    Style _style = Style::Warning;
    std::string _messageText;
    std::string _informativeText;
    std::vector<std::string> _buttonTitles;
};

} // namespace platform
