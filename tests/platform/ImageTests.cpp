/*
 * Checks how images get, keep and give up their bitmaps, how they are written to and read from PNG
 * files, and how they are found by name. Drawing goes through an ImageFocus, whose context works
 * in points from the bottom left, while pixelAt counts pixels from the top left; many of the
 * expected positions come from that difference. Tests that write files use the ImageFiles fixture.
 * The name tests work on a table shared by the whole process, so they give their names up again at
 * the end.
 */
#include <gtest/gtest.h>

#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFocus.h"
#include "platform/resources/ImageResources.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;
using Pixel = BitmapImageRep::Pixel;

namespace {

Pixel const transparent {};
Pixel const red {255, 0, 0, 255};

// A folder of its own for files a test writes, removed afterwards.
class ImageFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        _folder = std::filesystem::temp_directory_path() / ("brimtone-image-tests-" + std::to_string(getpid()));
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }
    std::filesystem::path file(char const* name) const { return _folder / name; }

private:
    std::filesystem::path _folder;
};

} // namespace

TEST_F(ImageFiles, BitmapsSurviveAPNGRoundTrip)
{
    auto image = Image::make({8, 4});
    {
        // The braces end the focus before the bitmap is written to the file.
        ImageFocus focus(*image);
        focus.context().fillRect(Rect(0, 0, 2, 1), Color::colorWithDeviceRed(1, 0, 0, 1));
        focus.context().fillRect(Rect(6, 3, 2, 1), Color::colorWithDeviceRed(0, 0, 1, 0.5));
    }
    ASSERT_TRUE(image->bestRepresentation()->writePNG(file("marks.png")));

    auto loaded = Image::imageWithContentsOfFile(file("marks.png"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->size(), (Size {8, 4}));
    EXPECT_TRUE(loaded->isValid());
    EXPECT_TRUE(loaded->name().empty());
    auto bitmap = loaded->bestRepresentation();
    // The image is 4 pixels high, so the rectangle at y = 0 lands in row 3 and the one at y = 3 in
    // row 0.
    EXPECT_EQ(bitmap->pixelAt(0, 3), red) << "bottom left";
    Pixel halfBlue = bitmap->pixelAt(7, 0);
    // Full blue at half opacity: pixelAt gives the colour without multiplying it by alpha. 0.5 ×
    // 255 is 127.5, so the alpha may be off by one.
    EXPECT_EQ(halfBlue.blue, 255);
    EXPECT_NEAR(halfBlue.alpha, 128, 1);
    EXPECT_EQ(bitmap->pixelAt(4, 2), transparent);
    EXPECT_EQ(bitmap->pixelAt(8, 0), transparent) << "outside the bitmap";
}

TEST_F(ImageFiles, UnreadableFilesGiveNoImage)
{
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the image is loaded.
    std::ofstream(file("broken.png")) << "not a picture";
    EXPECT_EQ(Image::imageWithContentsOfFile(file("broken.png")), nullptr);
    EXPECT_EQ(Image::imageWithContentsOfFile(file("missing.png")), nullptr);
}

TEST(Image, ValidityFocusAndRepresentations)
{
    EXPECT_FALSE(Image::make({0, 10})->isValid());
    EXPECT_TRUE(Image::make({10, 10})->isValid()) << "can be drawn into";

    auto image = Image::make({10, 10});
    EXPECT_EQ(image->bestRepresentation(), nullptr);
    image->lockFocus();
    EXPECT_TRUE(image->isFocused());
    // Focus does not nest. The refused second lock leaves the first in place, and one unlock ends
    // it.
    EXPECT_THROW(image->lockFocus(), std::logic_error);
    image->unlockFocus();
    ASSERT_EQ(image->representations().size(), 1u) << "focusing made a bitmap";

    // 20 × 20 pixels for the same 10 × 10 points: twice the density of the bitmap that focusing
    // made.
    auto large = BitmapImageRep::make(20, 20, {10, 10});
    image->addRepresentation(large);
    EXPECT_EQ(image->bestRepresentation(), large) << "the one with the most pixels";
    image->removeRepresentation(large);
    EXPECT_NE(image->bestRepresentation(), large);

    auto empty = Image::make({0, 0});
    {
        // An image without area can still be focused and drawn into; the drawing is simply
        // dropped.
        ImageFocus focus(*empty);
        focus.context().fillRect(Rect(0, 0, 5, 5), Color::blackColor());
    }
    EXPECT_TRUE(empty->representations().empty()) << "drawing into nothing keeps nothing";
}

TEST(Image, FocusOnAHighResolutionImageDrawsInPoints)
{
    auto image = Image::make({10, 10}, 2);
    {
        ImageFocus focus(*image);
        focus.context().fillRect(Rect(0, 0, 5, 5), Color::colorWithDeviceRed(1, 0, 0, 1));
    }
    auto bitmap = image->bestRepresentation();
    ASSERT_EQ(bitmap->pixelsWide(), 20);
    EXPECT_EQ(bitmap->size(), (Size {10, 10}));
    // 5 × 5 points are 10 × 10 pixels, columns 0 to 9 and rows 10 to 19. The checks take two
    // opposite corners of that square and the pixel diagonally beyond it.
    EXPECT_EQ(bitmap->pixelAt(0, 19), red);
    EXPECT_EQ(bitmap->pixelAt(9, 10), red);
    EXPECT_EQ(bitmap->pixelAt(10, 9), transparent);
}

TEST(Image, BitmapOfAFocusedRectCopiesWhatWasDrawn)
{
    auto image = Image::make({30, 20});
    ImageFocus focus(*image);
    focus.context().fillRect(Rect(10, 5, 4, 3), Color::colorWithDeviceRed(1, 0, 0, 1));
    // Copied while the focus is still held, since the pixels come from its context.
    auto copy = BitmapImageRep::imageRepWithFocusedRect(focus.context(), Rect(10, 5, 8, 6));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->pixelsWide(), 8);
    EXPECT_EQ(copy->pixelsHigh(), 6);
    EXPECT_EQ(copy->size(), (Size {8, 6}));
    // The red 4 × 3 block sits in the bottom left of the 8 × 6 copy, in columns 0 to 3 and rows 3
    // to 5. The two transparent pixels are its nearest neighbours to the right and above.
    EXPECT_EQ(copy->pixelAt(0, 5), red) << "the rectangle's bottom left";
    EXPECT_EQ(copy->pixelAt(3, 3), red);
    EXPECT_EQ(copy->pixelAt(4, 5), transparent);
    EXPECT_EQ(copy->pixelAt(0, 2), transparent);
}

TEST(ImageResources, NamesRegisterImagesOnePerName)
{
    auto first = Image::make({1, 1});
    auto second = Image::make({1, 1});
    ASSERT_TRUE(first->setName("test-name"));
    EXPECT_EQ(ImageResources::imageNamed("test-name"), first);
    // A refused name leaves the second image unnamed and the first one registered.
    EXPECT_FALSE(second->setName("test-name")) << "taken";
    EXPECT_TRUE(second->name().empty());

    ASSERT_TRUE(first->setName("test-other-name"));
    EXPECT_EQ(ImageResources::imageNamed("test-name"), nullptr) << "renaming gives up the old name";
    EXPECT_TRUE(second->setName("test-name"));
    EXPECT_EQ(ImageResources::imageNamed("test-name"), second);

    // Renaming both releases the test names, which would otherwise stay taken for the rest of the
    // process.
    first->setName("");
    second->setName("");
    EXPECT_EQ(ImageResources::imageNamed("test-other-name"), nullptr);
}

TEST(ImageResources, FindsTheApplicationsImagesByName)
{
    for (char const* name : {"block", "play", "save"}) {
        auto image = ImageResources::imageNamed(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_TRUE(image->isValid()) << name;
        EXPECT_EQ(image->name(), name) << "named after its file";
        // The same pointer comes back, so a change to a named image is seen by everyone who looks
        // it up.
        EXPECT_EQ(ImageResources::imageNamed(name), image) << "loaded once";
    }
    EXPECT_EQ(ImageResources::imageNamed("no-such-image"), nullptr);
    // Followed as a path this would lead back to an image that exists, so the null comes from
    // refusing the name and not from a missing file.
    EXPECT_EQ(ImageResources::imageNamed("../images/block"), nullptr) << "names reach no other folder";
}
