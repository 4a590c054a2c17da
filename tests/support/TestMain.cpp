#include <gtest/gtest.h>

#include "platform/host/offscreen/OffscreenApplication.h"

// Every test program runs inside the offscreen host, so that fonts, images and windows work without a screen.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    platform::OffscreenApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
