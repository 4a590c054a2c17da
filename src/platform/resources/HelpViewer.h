#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

// Opens pages of the application's help book in the user's browser. Main thread only.
//
// The book is the folder help/ among the resources; its table help/anchors.strings names the page, and the part
// of it, that each anchor opens: "Loop Block Help" = "loop-block.html#loop-block";
class HelpViewer {
public:
    // Where pages go: the desktop's browser unless another backend takes its place (tests observe it so).
    class Backend {
    public:
        virtual ~Backend() = default;
        // Answers whether the URL could be handed on.
        virtual bool openURL(std::string const& url) = 0;
    };

    // The URL of the anchor's page in the book, with the anchor's fragment; the book's index page for an anchor
    // the book does not know. None for a book other than the application's, or when its pages are missing.
    static std::optional<std::string> urlForHelpAnchor(std::string const& anchor, std::string const& book);
    // Opens that URL; answers false, opening nothing, when there is none or the backend refuses it.
    static bool openHelpAnchor(std::string const& anchor, std::string const& book);

    // Puts a backend in place and answers the one it replaces; nullptr brings back the browser.
    static std::unique_ptr<Backend> setBackend(std::unique_ptr<Backend> backend);
};

} // namespace platform
