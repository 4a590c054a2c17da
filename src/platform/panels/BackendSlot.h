#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// The one backend that shows a kind of panel, replaceable (a test's script, the desktop's dialogs). Showing a
// panel with no backend in place is a programming error. Main thread only.
template <typename Backend> class BackendSlot {
public:
    static Backend& required(char const* panels)
    {
        if (!current())
            throw std::logic_error(std::string(panels) + " were to be shown, but nothing shows them here");
        return *current();
    }

    // The backend in place, or nullptr.
    static Backend* installed() { return current().get(); }

    static std::unique_ptr<Backend> replace(std::unique_ptr<Backend> backend)
    {
        return std::exchange(current(), std::move(backend));
    }

private:
    static std::unique_ptr<Backend>& current()
    {
        static std::unique_ptr<Backend> backend;
        return backend;
    }
};

} // namespace platform
