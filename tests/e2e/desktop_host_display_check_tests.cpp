/*
 * Checks the message that DisplayCheck gives when no Qt platform can start, and that it gives none
 * when one can. Most of the logic is tested on an invented machine whose installed plugins and
 * answering servers are passed in, so those results don't depend on where the tests run. Tables of
 * settings go through expectProblems, and a last test tries the real plugin list and a real
 * socket.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <span>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/host/desktop/DisplayCheck.h"

using platform::DisplayCheck;

namespace {

// A machine with an X server at :0 and a Wayland compositor at /run/user/7/wayland-0 only.
DisplayCheck machine(std::vector<std::string> installed)
{
    // These functions replace real connection attempts: the first is asked about a DISPLAY value,
    // the second about the full path of a Wayland socket.
    return DisplayCheck(std::move(installed),
        {
            [](std::string const& display) { return display == ":0"; },
            [](std::string const& socket) { return socket == "/run/user/7/wayland-0"; },
        });
}

struct Case {
    char const* name;
    // In order: QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE and XDG_RUNTIME_DIR.
    // Empty braces mean that the variable is unset, which differs from set to an empty string:
    // DISPLAY gives "is not set" for one and "is empty" for the other.
    DisplayCheck::Settings settings;
    std::string problem; // empty: a platform starts
};

// The tables leave out the sentence that begins the messages, and it is added here. A problem that
// is wrongly absent compares as "(none)", so the failure shows the text that was expected.
void expectProblems(DisplayCheck const& check, std::span<Case const> cases)
{
    for (auto const& c : cases) {
        auto problem = check.problem(c.settings);
        if (c.problem.empty())
            EXPECT_FALSE(problem) << c.name << ": " << problem.value_or("");
        else
            EXPECT_EQ(problem.value_or("(none)"), "no display to show windows on: " + c.problem) << c.name;
    }
}

} // namespace

// One platform that can start is enough, so "bogus;offscreen" gives no problem. When several were
// tried and failed, their reasons are joined by semicolons in the order tried, Wayland before X.
// Options after a colon, as in "xcb:foo=1", don't count as part of the name.
TEST(DisplayCheck, TellsWhyNoPlatformCanStart)
{
    // Ends the parenthesis that noBogus and noWayland open; between them comes the setting that
    // led to the plugin being tried.
    std::string const installed = "; installed: offscreen, xcb)";
    std::string const noBogus = "Qt's \"bogus\" platform plugin is not installed (QT_QPA_PLATFORM names it" + installed;
    std::string const noWayland = "Qt's \"wayland\" platform plugin is not installed (";
    // clang-format off
    Case const cases[] = {
        {"an X server",                {{}, ":0", {}, {}, {}},              ""},
        {"no DISPLAY",                 {{}, {}, {}, {}, {}},                "DISPLAY is not set"},
        {"empty DISPLAY",              {{}, "", {}, {}, {}},                "DISPLAY is empty"},
        {"no server there",            {{}, ":97", {}, {}, {}},             "no X server answers at DISPLAY :97"},
        {"unknown platform",           {"bogus", ":0", {}, {}, {}},         noBogus},
        {"platform with options",      {"xcb:foo=1", ":97", {}, {}, {}},    "no X server answers at DISPLAY :97"},
        {"names in any case",          {"OffScreen", {}, {}, {}, {}},       ""},
        {"tried in turn",              {"bogus;offscreen", {}, {}, {}, {}}, ""},
        {"empty QT_QPA_PLATFORM",      {"", ":0", {}, {}, {}},              ""},
        {"names none",                 {";", ":0", {}, {}, {}},             "QT_QPA_PLATFORM names no platform"},
        {"Wayland without its plugin", {{}, {}, "wayland-0", {}, {}},
            noWayland + "WAYLAND_DISPLAY is set" + installed + "; DISPLAY is not set"},
        {"Wayland session, no plugin", {{}, "", {}, "wayland", {}},
            noWayland + "XDG_SESSION_TYPE is wayland" + installed + "; DISPLAY is empty"},
        {"Wayland, then X",            {{}, ":0", "wayland-0", {}, {}},     ""},
    };
    // clang-format on
    expectProblems(machine({"offscreen", "xcb"}), cases);
}

// The socket path is XDG_RUNTIME_DIR joined with WAYLAND_DISPLAY, so "/run/user/7" and "wayland-1"
// give a path where nobody answers. An absolute WAYLAND_DISPLAY needs no folder, and a Wayland
// session without a name falls back to wayland-0.
TEST(DisplayCheck, AWaylandPluginNeedsItsCompositor)
{
    // clang-format off
    Case const cases[] = {
        {"the compositor",         {{}, {}, "wayland-0", {}, "/run/user/7"},             ""},
        {"the default socket",     {{}, {}, {}, "wayland", "/run/user/7"},               ""},
        {"a whole path",           {{}, {}, "/run/user/7/wayland-0", {}, {}},            ""},
        {"no compositor, then X",  {{}, ":0", "wayland-1", {}, "/run/user/7"},           ""},
        {"no compositor, no X",    {{}, {}, "wayland-1", {}, "/run/user/7"},
            "no Wayland compositor answers at /run/user/7/wayland-1; DISPLAY is not set"},
        {"no runtime folder",      {"wayland", {}, "wayland-0", {}, {}},
            "XDG_RUNTIME_DIR, where the Wayland socket would be, is not set"},
    };
    // clang-format on
    expectProblems(machine({"offscreen", "wayland", "xcb"}), cases);
}

TEST(DisplayCheck, FindsThisMachinesPlatformsAndServers)
{
    auto installed = DisplayCheck::installedPlatforms();
    EXPECT_NE(std::find(installed.begin(), installed.end(), "offscreen"), installed.end())
        << "the tests run on Qt's offscreen platform";
    EXPECT_NE(std::find(installed.begin(), installed.end(), "xcb"), installed.end());
    // A default DisplayCheck really tries to connect, so this needs a display number that no X
    // server on the machine uses.
    EXPECT_EQ(DisplayCheck().problem({{}, ":9731", {}, {}, {}}),
        "no display to show windows on: no X server answers at DISPLAY :9731");

    // mkdtemp writes the name it chose over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/display-check-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    std::string path = std::string(folder) + "/wayland-0";
    EXPECT_FALSE(DisplayCheck::canConnectToSocket(path)) << "nothing there yet";
    int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // copy adds no terminating zero; it comes from the address having been zeroed above. The path,
    // 35 characters long, has to fit in sun_path with room for it.
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr const*>(&address), sizeof(address)), 0);
    // Connections are refused until the socket listens. After that the kernel queues them itself,
    // so the check can succeed although nothing here calls accept.
    ASSERT_EQ(listen(listening, 1), 0);
    EXPECT_TRUE(DisplayCheck::canConnectToSocket(path));
    close(listening);
    // Closing a bound socket leaves its file behind, and rmdir removes only an empty folder, so
    // the file has to go first.
    unlink(path.c_str());
    rmdir(folder);
}
