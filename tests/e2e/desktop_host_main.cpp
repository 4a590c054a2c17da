#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/host/desktop/DesktopApplication.h"

// The desktop host's tests run inside the desktop application itself, on Qt's offscreen platform: real Qt event
// loops and timers, no screen.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::DesktopApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
