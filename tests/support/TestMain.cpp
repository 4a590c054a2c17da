#include <gtest/gtest.h>

#include "platform/graphics/Font.h"
#include "platform/host/offscreen/OffscreenApplication.h"

// Every test program runs inside the offscreen host, so that fonts, images and windows work without a screen, and
// draws controls in one installed font, whatever the desktop's is, so that pictures come out the same everywhere.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    platform::OffscreenApplication application(argc, argv);
    platform::Font::setSystemFont(platform::Font("DejaVu Sans", 13));
    return RUN_ALL_TESTS();
}
