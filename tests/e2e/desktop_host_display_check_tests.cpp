#include <algorithm>
#include <gtest/gtest.h>

#include "platform/host/desktop/DisplayCheck.h"

using platform::DisplayCheck;

namespace {

// A machine with two platform plugins and an X server at :0 only.
DisplayCheck machine()
{
    return DisplayCheck({"offscreen", "xcb"}, [](std::string const& display) { return display == ":0"; });
}

} // namespace

TEST(DisplayCheck, TellsWhyNoPlatformCanStart)
{
    struct Case {
        char const* name;
        DisplayCheck::Settings settings;
        std::string problem; // empty: a platform starts
    };
    std::string const installed = "; installed: offscreen, xcb)";
    std::string const noBogus = "Qt's \"bogus\" platform plugin is not installed (QT_QPA_PLATFORM names it" + installed;
    std::string const noWayland = "Qt's \"wayland\" platform plugin is not installed (";
    // clang-format off
    Case const cases[] = {
        {"an X server",                {{}, ":0", {}, {}},              ""},
        {"no DISPLAY",                 {{}, {}, {}, {}},                "DISPLAY is not set"},
        {"empty DISPLAY",              {{}, "", {}, {}},                "DISPLAY is empty"},
        {"no server there",            {{}, ":97", {}, {}},             "no X server answers at DISPLAY :97"},
        {"unknown platform",           {"bogus", ":0", {}, {}},         noBogus},
        {"platform with options",      {"xcb:foo=1", ":97", {}, {}},    "no X server answers at DISPLAY :97"},
        {"names in any case",          {"OffScreen", {}, {}, {}},       ""},
        {"tried in turn",              {"bogus;offscreen", {}, {}, {}}, ""},
        {"empty QT_QPA_PLATFORM",      {"", ":0", {}, {}},              ""},
        {"names none",                 {";", ":0", {}, {}},             "QT_QPA_PLATFORM names no platform"},
        {"Wayland without its plugin", {{}, {}, "wayland-0", {}},
            noWayland + "WAYLAND_DISPLAY is set" + installed + "; DISPLAY is not set"},
        {"Wayland session, no plugin", {{}, "", {}, "wayland"},
            noWayland + "XDG_SESSION_TYPE is wayland" + installed + "; DISPLAY is empty"},
        {"Wayland, then X",            {{}, ":0", "wayland-0", {}},     ""},
    };
    // clang-format on
    for (auto const& c : cases) {
        auto problem = machine().problem(c.settings);
        if (c.problem.empty())
            EXPECT_FALSE(problem) << c.name << ": " << problem.value_or("");
        else
            EXPECT_EQ(problem.value_or("(none)"), "no display to show windows on: " + c.problem) << c.name;
    }
}

TEST(DisplayCheck, FindsThisMachinesPlatformsAndServers)
{
    auto installed = DisplayCheck::installedPlatforms();
    EXPECT_NE(std::find(installed.begin(), installed.end(), "offscreen"), installed.end())
        << "the tests run on Qt's offscreen platform";
    EXPECT_NE(std::find(installed.begin(), installed.end(), "xcb"), installed.end());
    EXPECT_FALSE(DisplayCheck::canConnectToXServer(""));
    EXPECT_FALSE(DisplayCheck::canConnectToXServer(":9731"));
}
