#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Whether Qt can start one of the windowing platforms it would try, found out before it tries: when none starts,
// Qt ends the process from inside the application object's constructor, with no way to catch it.
class DisplayCheck {
public:
    // The environment that decides where Qt shows windows; unset variables are empty optionals.
    struct Settings {
        std::optional<std::string> platform; // QT_QPA_PLATFORM
        std::optional<std::string> display; // DISPLAY
        std::optional<std::string> waylandDisplay; // WAYLAND_DISPLAY
        std::optional<std::string> sessionType; // XDG_SESSION_TYPE
        static Settings fromEnvironment();
    };
    // Whether an X server answers at a display name.
    using XServerProbe = std::function<bool(std::string const& display)>;

    // The platform plugins that Qt finds, and a real connection to X servers.
    DisplayCheck();
    DisplayCheck(std::vector<std::string> installedPlatforms, XServerProbe probe);

    // Why none of the platforms can start, as one line; nothing when one can.
    std::optional<std::string> problem(Settings const& settings) const;

    // The keys of the platform plugins in Qt's plugin folders, in lower case.
    static std::vector<std::string> installedPlatforms();
    static bool canConnectToXServer(std::string const& display);

private:
    struct Candidate {
        std::string platform;
        // What asked for it, when a missing plugin is to be explained.
        std::string origin;
    };
    static std::vector<Candidate> candidates(Settings const& settings);
    std::optional<std::string> reasonAgainst(Candidate const& candidate, Settings const& settings) const;
    bool isInstalled(std::string const& platform) const;
    std::string installedList() const;

    std::vector<std::string> _installed;
    XServerProbe _probe;
};

} // namespace platform
