#pragma once

#include <memory>
#include <string>

namespace platform {

// The clipboards that text goes through: the general one of cut, copy and paste, and the primary selection of X11
// desktops (what was selected last, pasted with the middle button). Main thread only.
// Each keeps text in the process until a host gives it a backend (the desktop's system clipboard).
class Clipboard {
public:
    // Where the text really lives.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual std::string string() const = 0;
        virtual void setString(std::string text) = 0;
    };

    static Clipboard& general();
    static Clipboard& primarySelection();

    std::string string() const;
    void setString(std::string text);
    // nullptr goes back to keeping the text in the process.
    void setBackend(std::unique_ptr<Backend> backend);

private:
    Clipboard();

    std::unique_ptr<Backend> _backend;
};

} // namespace platform
