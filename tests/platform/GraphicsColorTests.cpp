/*
 * Checks that a colour reports the space and components it was made with, and that calibrated and
 * device colours of equal value paint the same pixel. The first part compares values alone; the
 * second paints one-pixel images through a focused context and reads their bitmaps back.
 */
#include <gtest/gtest.h>

#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFocus.h"

using namespace platform;

TEST(Color, KeepsItsSpaceAndComponentsAsMade)
{
    struct Case {
        char const* name;
        Color color;
        ColorSpace space;
        int count;
        // White colours use the first two slots, white then alpha, and leave the rest zero; their
        // red, green and blue all read as the white value.
        std::array<double, 4> components;
        double red, green, blue, alpha;
    };
    Case const cases[] = {
        {"calibrated RGB", Color::colorWithCalibratedRed(1, 0.5, 0, 0.75), ColorSpace::CalibratedRGB, 4,
            {1, 0.5, 0, 0.75}, 1, 0.5, 0, 0.75},
        {"device RGB", Color::colorWithDeviceRed(0.85, 0.85, 0.85, 1), ColorSpace::DeviceRGB, 4, {0.85, 0.85, 0.85, 1},
            0.85, 0.85, 0.85, 1},
        {"calibrated white", Color::colorWithCalibratedWhite(0, 0.3), ColorSpace::CalibratedWhite, 2, {0, 0.3, 0, 0}, 0,
            0, 0, 0.3},
        {"device white", Color::colorWithDeviceWhite(0.25, 1), ColorSpace::DeviceWhite, 2, {0.25, 1, 0, 0}, 0.25, 0.25,
            0.25, 1},
        {"light grey", Color::lightGrayColor(), ColorSpace::CalibratedWhite, 2, {2.0 / 3.0, 1, 0, 0}, 2.0 / 3.0,
            2.0 / 3.0, 2.0 / 3.0, 1},
    };
    // The doubles are compared exactly, so even 2.0 / 3.0 has to come back without rounding.
    for (auto const& c : cases) {
        EXPECT_EQ(c.color.colorSpace(), c.space) << c.name;
        EXPECT_EQ(c.color.numberOfComponents(), c.count) << c.name;
        EXPECT_EQ(c.color.components(), c.components) << c.name;
        EXPECT_EQ(c.color.redComponent(), c.red) << c.name;
        EXPECT_EQ(c.color.greenComponent(), c.green) << c.name;
        EXPECT_EQ(c.color.blueComponent(), c.blue) << c.name;
        EXPECT_EQ(c.color.alphaComponent(), c.alpha) << c.name;
    }
    Color faded = Color::colorWithDeviceWhite(0.25, 1).colorWithAlphaComponent(0.5);
    EXPECT_EQ(faded, Color::colorWithDeviceWhite(0.25, 0.5)) << "the same space, another alpha";
    EXPECT_NE(Color::colorWithCalibratedWhite(0, 1), Color::colorWithDeviceWhite(0, 1)) << "spaces differ";
}

// The second pair also crosses colour models: a calibrated white of 0.5 has to paint the same grey
// as a device RGB of three halves.
TEST(Color, CalibratedAndDeviceColoursPaintAlike)
{
    Color const pairs[][2] = {
        {Color::colorWithCalibratedRed(1, 0.5, 0, 1), Color::colorWithDeviceRed(1, 0.5, 0, 1)},
        {Color::colorWithCalibratedWhite(0.5, 1), Color::colorWithDeviceRed(0.5, 0.5, 0.5, 1)},
    };
    for (auto const& pair : pairs) {
        BitmapImageRep::Pixel painted[2];
        for (int i = 0; i < 2; ++i) {
            auto image = Image::make({1, 1});
            {
                ImageFocus focus(*image);
                focus.context().fillRect(Rect(0, 0, 1, 1), pair[i]);
            }
            painted[i] = image->bestRepresentation()->pixelAt(0, 0);
        }
        EXPECT_EQ(painted[0], painted[1]) << pair[0];
        // A full component gives 255; a half gives 0.5 * 255 = 127.5, rounded up to 128.
        EXPECT_EQ(painted[0].red, pair[0].redComponent() == 1 ? 255 : 128) << pair[0];
    }
}
