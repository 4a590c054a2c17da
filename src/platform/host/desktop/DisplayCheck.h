#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class XConnection;

// Whether Qt can start one of the windowing platforms it would try, found out before it tries: when none starts,
// Qt ends the process from inside the application object's constructor, with no way to catch it. Main thread only.
class DisplayCheck {
public:
    // The environment that decides where Qt shows windows; unset variables are empty optionals.
    struct Settings {
        std::optional<std::string> platform; // QT_QPA_PLATFORM
        std::optional<std::string> display; // DISPLAY
        std::optional<std::string> waylandDisplay; // WAYLAND_DISPLAY
        std::optional<std::string> sessionType; // XDG_SESSION_TYPE
        std::optional<std::string> runtimeFolder; // XDG_RUNTIME_DIR, where Wayland sockets are
        static Settings fromEnvironment();
    };
    // Whether a display server answers: an X server at a display name, a Wayland compositor at a socket.
    struct Servers {
        std::function<bool(std::string const& display)> x;
        std::function<bool(std::string const& socketPath)> wayland;
    };

    // The platform plugins that Qt finds, and real connections to the servers. The connection to an X server stays
    // open while the check lives: keep it until Qt has connected, since an X server that loses its only client
    // resets, refusing whoever connects meanwhile.
    DisplayCheck();
    DisplayCheck(std::vector<std::string> installedPlatforms, Servers servers);
    ~DisplayCheck();
    DisplayCheck(DisplayCheck const&) = delete;
    DisplayCheck& operator=(DisplayCheck const&) = delete;

    // Why none of the platforms can start, as one line; nothing when one can.
    std::optional<std::string> problem(Settings const& settings) const;

    // The keys of the platform plugins in Qt's plugin folders, in lower case.
    static std::vector<std::string> installedPlatforms();
    static bool canConnectToSocket(std::string const& path);

private:
    struct Candidate {
        std::string platform;
        // What asked for it, when a missing plugin is to be explained.
        std::string origin;
    };
    static std::vector<Candidate> candidates(Settings const& settings);
    std::optional<std::string> reasonAgainst(Candidate const& candidate, Settings const& settings) const;
    std::optional<std::string> reasonAgainstX(Settings const& settings) const;
    std::optional<std::string> reasonAgainstWayland(Settings const& settings) const;
    bool isInstalled(std::string const& platform) const;
    std::string installedList() const;

    std::vector<std::string> _installed;
    Servers _servers;
    std::unique_ptr<XConnection> _xConnection;
};

} // namespace platform
