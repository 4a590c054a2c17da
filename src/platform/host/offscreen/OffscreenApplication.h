#pragma once

#include <memory>

namespace platform {

// The application without a screen: tests and the headless subcommands run inside one.
// Creating it makes fonts, images and windows usable; there is at most one at a time.
class OffscreenApplication {
public:
    OffscreenApplication(int& argc, char** argv);
    ~OffscreenApplication();
    OffscreenApplication(OffscreenApplication const&) = delete;
    OffscreenApplication& operator=(OffscreenApplication const&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace platform
