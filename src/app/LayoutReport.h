#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/notify/Subscription.h"

namespace platform {
class DesktopApplication;
class Timer;
} // namespace platform

class BTDocument;

namespace app {

// For tests that drive the real windows from outside: whenever the project windows have settled (no animation, no
// gesture in progress) and something changed, writes a JSON file with each window's id, where its named parts and
// the blocks in them are in the window's pixels, and its document's state. The file is replaced whole, so a reader
// never sees half of it. An alert over a window is reported with the places of its buttons. Main thread only.
class LayoutReport {
public:
    LayoutReport(std::filesystem::path path, platform::DesktopApplication& application);
    ~LayoutReport();
    LayoutReport(LayoutReport const&) = delete;
    LayoutReport& operator=(LayoutReport const&) = delete;

private:
    void update();
    bool isSettled(BTDocument& document) const;
    std::string describe(BTDocument& document) const;
    std::string soundDigest(BTDocument const& document) const;

    std::filesystem::path _path;
    platform::DesktopApplication& _application;
    std::string _written;
    // With the samples they were worked out from, which never change.
    mutable std::vector<std::pair<std::weak_ptr<std::vector<double> const>, std::string>> _digests;
    platform::Subscription _cycleEnd;
    // Changes that come from outside an event (the window mapped, moved or resized) are seen within its period.
    std::shared_ptr<platform::Timer> _timer;
};

} // namespace app
