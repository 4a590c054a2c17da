/*
 * Predicts whether Qt will get a display by testing the platforms it would try, in order, for an
 * installed plugin and, for X and Wayland, an answering server. problem() drives this:
 * candidates() turns the settings into an ordered list, reasonAgainst() looks for an objection to
 * each, and the first candidate without one settles the matter. If all fail, their reasons are
 * joined into one line. The server tests are replaceable functions, and the default constructor
 * supplies the ones that really connect.
 */
#include "platform/host/desktop/DisplayCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/host/desktop/XConnection.h"

namespace platform {

namespace {

// Keeps unset apart from set but empty, which reasonAgainstX() reports differently.
std::optional<std::string> environmentVariable(char const* name)
{
    char const* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::string lowercase(std::string text)
{
    // The unsigned char matters: std::tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "xcb:option=value;offscreen" names platforms to try in turn, each with options after a colon.
std::vector<std::string> platformNames(std::string const& list)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    // For "xcb:option=value;offscreen" the first entry ends at 16 and gives "xcb"; the next runs
    // from 17 to the end at 26, and start becomes 27, which ends the loop.
    while (start <= list.size()) {
        std::size_t end = std::min(list.find(';', start), list.size());
        std::string entry = list.substr(start, end - start);
        std::string name = lowercase(entry.substr(0, entry.find(':')));
        // Entries such as "" or ":option" name nothing, so a list like ";" yields no names at all.
        if (!name.empty())
            names.push_back(name);
        start = end + 1;
    }
    return names;
}

// Compared as a prefix, so a version after it in a plugin's IID makes no difference.
constexpr char const* platformInterface = "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface";

void addPluginKeys(QString const& folder, std::vector<std::string>& keys)
{
    QDir dir(folder);
    for (QString const& file : dir.entryList(QDir::Files)) {
        // Reads the plugin's description without loading it.
        QJsonObject description = QPluginLoader(dir.filePath(file)).metaData();
        // A file that is no Qt plugin has empty metadata and is dropped here too.
        if (!description.value("IID").toString().startsWith(platformInterface))
            continue;
        for (auto const& key : description.value("MetaData").toObject().value("Keys").toArray())
            keys.push_back(lowercase(key.toString().toStdString()));
    }
}

} // namespace

DisplayCheck::Settings DisplayCheck::Settings::fromEnvironment()
{
    // Positional: the order must match the members of Settings.
    return {environmentVariable("QT_QPA_PLATFORM"), environmentVariable("DISPLAY"),
        environmentVariable("WAYLAND_DISPLAY"), environmentVariable("XDG_SESSION_TYPE"),
        environmentVariable("XDG_RUNTIME_DIR")};
}

DisplayCheck::DisplayCheck()
    : DisplayCheck(installedPlatforms(), {})
{
    // Keeps the latest connection in the check itself after the test returns. Capturing this is
    // sound because the class can't be copied.
    _servers.x = [this](std::string const& display) {
        _xConnection = std::make_unique<XConnection>(display);
        return _xConnection->isOpen();
    };
    _servers.wayland = canConnectToSocket;
}

DisplayCheck::DisplayCheck(std::vector<std::string> installedPlatforms, Servers servers)
    : _installed(std::move(installedPlatforms))
    , _servers(std::move(servers))
{
}

// Defined here, where XConnection is complete, as the unique_ptr's deleter requires.
DisplayCheck::~DisplayCheck() = default;

std::vector<std::string> DisplayCheck::installedPlatforms()
{
    std::vector<std::string> keys;
    // This folder holds the plugins directly, while library paths keep them in a "platforms"
    // subfolder.
    if (auto folder = environmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"))
        addPluginKeys(QString::fromStdString(*folder), keys);
    for (QString const& path : QCoreApplication::libraryPaths())
        addPluginKeys(path + "/platforms", keys);
    // Sorted first because std::unique drops only adjacent duplicates, as when two folders hold
    // the same plugin.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

bool DisplayCheck::canConnectToSocket(std::string const& path)
{
    sockaddr_un address {};
    // An equal length is refused too, leaving room for the terminating zero, which comes from the
    // zeroed address since copy() writes none.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool connected = connect(fd, reinterpret_cast<sockaddr const*>(&address), sizeof(address)) == 0;
    close(fd);
    return connected;
}

// Qt tries the platforms that QT_QPA_PLATFORM lists, else Wayland first in a Wayland session, then X.
std::vector<DisplayCheck::Candidate> DisplayCheck::candidates(Settings const& settings)
{
    std::vector<Candidate> found;
    // An empty value counts as unset. A list that is given replaces the defaults entirely, with no
    // fallback to X.
    if (settings.platform && !settings.platform->empty()) {
        for (auto const& name : platformNames(*settings.platform))
            found.push_back({name, "QT_QPA_PLATFORM names it"});
        return found;
    }
    if (settings.waylandDisplay)
        found.push_back({"wayland", "WAYLAND_DISPLAY is set"});
    else if (settings.sessionType == "wayland")
        found.push_back({"wayland", "XDG_SESSION_TYPE is wayland"});
    // Added after Wayland as well, so X remains the fallback in a Wayland session.
    found.push_back({"xcb", "it is the default"});
    return found;
}

std::optional<std::string> DisplayCheck::reasonAgainst(Candidate const& candidate, Settings const& settings) const
{
    // Checked first, so no server is contacted for a platform that lacks its plugin.
    if (!isInstalled(candidate.platform))
        return "Qt's \"" + candidate.platform + "\" platform plugin is not installed (" + candidate.origin
            + "; installed: " + installedList() + ")";
    if (candidate.platform == "xcb")
        return reasonAgainstX(settings);
    // The prefix also takes in variants such as "wayland-egl".
    if (candidate.platform.starts_with("wayland"))
        return reasonAgainstWayland(settings);
    // Other platforms, such as offscreen, need only their plugin.
    return std::nullopt;
}

std::optional<std::string> DisplayCheck::reasonAgainstX(Settings const& settings) const
{
    if (!settings.display)
        return "DISPLAY is not set";
    if (settings.display->empty())
        return "DISPLAY is empty";
    if (!_servers.x(*settings.display))
        return "no X server answers at DISPLAY " + *settings.display;
    return std::nullopt;
}

// The socket is WAYLAND_DISPLAY ("wayland-0" by default) in the runtime folder, unless it is a whole path.
std::optional<std::string> DisplayCheck::reasonAgainstWayland(Settings const& settings) const
{
    std::string name = settings.waylandDisplay.value_or("wayland-0");
    // Also guards the dereference of runtimeFolder below.
    if (!name.starts_with("/") && !settings.runtimeFolder)
        return "XDG_RUNTIME_DIR, where the Wayland socket would be, is not set";
    std::string path = name.starts_with("/") ? name : *settings.runtimeFolder + "/" + name;
    if (!_servers.wayland(path))
        return "no Wayland compositor answers at " + path;
    return std::nullopt;
}

std::optional<std::string> DisplayCheck::problem(Settings const& settings) const
{
    std::string reasons;
    for (auto const& candidate : candidates(settings)) {
        auto reason = reasonAgainst(candidate, settings);
        // One usable platform is enough: reasons gathered so far are dropped and later candidates
        // go untested.
        if (!reason)
            return std::nullopt;
        reasons += (reasons.empty() ? "" : "; ") + *reason;
    }
    // Reached only when there were no candidates, which takes a non-empty list without names,
    // since the defaults always include xcb.
    if (reasons.empty())
        reasons = "QT_QPA_PLATFORM names no platform";
    return "no display to show windows on: " + reasons;
}

bool DisplayCheck::isInstalled(std::string const& platform) const
{
    // An exact match, so both sides must already be in lower case, including names passed to the
    // constructor.
    return std::find(_installed.begin(), _installed.end(), platform) != _installed.end();
}

std::string DisplayCheck::installedList() const
{
    std::string list;
    for (auto const& name : _installed)
        list += (list.empty() ? "" : ", ") + name;
    return list.empty() ? "none" : list;
}

} // namespace platform
