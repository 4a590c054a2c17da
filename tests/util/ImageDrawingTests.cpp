/*
 * Checks the image helpers first as plain rectangle arithmetic, then by the pixels they leave
 * behind. The drawing cases paint an opaque image onto a blank canvas, and the area it covers is
 * compared with the expected rectangle. The highlight tests read single pixels instead, and the
 * last test covers the bitmap lookup and the change notification. Each ImageFocus ends with its
 * scope before the pixels drawn through it are read.
 */
#include <gtest/gtest.h>

#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFocus.h"
#include "platform/notify/NotificationCenter.h"
#include "util/ImageDrawing.h"

using namespace platform;
using Pixel = BitmapImageRep::Pixel;

namespace {

Pixel const transparent {};

std::shared_ptr<Image> filledImage(Size size)
{
    auto image = Image::make(size);
    ImageFocus focus(*image);
    // The fill is fully opaque and covers the whole image, so the alpha test in paintedArea finds
    // the full extent of whatever is drawn.
    focus.context().fillRect(Rect(Point {}, size), Color::colorWithDeviceRed(1, 0, 0, 1));
    return image;
}

// The painted pixels of a y-up canvas as a rectangle in its coordinates (x and y from the bottom left).
Rect paintedArea(Image const& canvas)
{
    auto bitmap = canvas.bestRepresentation();
    int high = bitmap->pixelsHigh();
    Rect area;
    // Bitmap rows count from the top, so y is mirrored: on a canvas 100 pixels high, y 0 reads row
    // 99. Pixels equal canvas units only while the bitmap has one pixel per unit.
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < bitmap->pixelsWide(); ++x)
            if (bitmap->pixelAt(x, high - 1 - y).alpha > 0)
                area = area.unionWith(Rect(float(x), float(y), 1, 1));
    return area;
}

} // namespace

TEST(ImageDrawing, CentredAndProportionalRectangles)
{
    // Half the leftover space goes on each side: (100 - 20) / 2 = 40 and (50 - 20) / 2 = 15. An
    // oversized image gets a negative margin, 5 + (10 - 30) / 2 = -5, and is neither scaled nor
    // clipped.
    EXPECT_EQ(util::centeredRect({20, 20}, Rect(0, 0, 100, 50)), Rect(40, 15, 20, 20));
    EXPECT_EQ(util::centeredRect({30, 10}, Rect(5, 5, 10, 10)), Rect(-5, 5, 30, 10)) << "larger than the rectangle";
    struct Case {
        Size image;
        Rect r, expected;
    };
    // The smaller of the two side ratios sets the scale, and the result is centred. For 50 x 50
    // into 40 x 80 that is 0.8, giving 40 x 40 at y = 20 + (80 - 40) / 2 = 40. The last case shows
    // that small images are enlarged.
    Case const cases[] = {
        {{200, 100}, Rect(0, 0, 100, 100), Rect(0, 25, 100, 50)},
        {{100, 200}, Rect(0, 0, 100, 100), Rect(25, 0, 50, 100)},
        {{50, 50}, Rect(10, 20, 40, 80), Rect(10, 40, 40, 40)},
        {{10, 10}, Rect(0, 0, 30, 30), Rect(0, 0, 30, 30)},
    };
    for (auto const& c : cases)
        EXPECT_EQ(util::proportionalRect(c.image, c.r), c.expected) << c.image << " into " << c.r;
}

TEST(ImageDrawing, DrawsWhereTheRectanglesSay)
{
    struct Case {
        char const* name;
        Size image;
        std::function<void(GraphicsContext&, Image const&)> draw;
        Rect expected;
    };
    Case const cases[] = {
        {"centred", {20, 20}, [](auto& c, auto const& i) { util::drawAtCenterInRect(c, i, Rect(0, 0, 100, 50)); },
            Rect(40, 15, 20, 20)},
        {"proportional, wide", {200, 100},
            [](auto& c, auto const& i) { util::drawProportionallyInRect(c, i, Rect(0, 0, 100, 100)); },
            Rect(0, 25, 100, 50)},
        {"proportional, tall", {100, 200},
            [](auto& c, auto const& i) { util::drawProportionallyInRect(c, i, Rect(0, 0, 100, 100)); },
            Rect(25, 0, 50, 100)},
        {"at a point", {10, 5},
            [](auto& c, auto const& i) {
                util::drawAtPoint(c, i, {30, 40});
            },
            Rect(30, 40, 10, 5)},
        {"at the origin", {10, 5}, [](auto& c, auto const& i) { util::draw(c, i); }, Rect(0, 0, 10, 5)},
        {"scaled", {1, 1}, [](auto& c, auto const& i) { util::drawInRect(c, i, Rect(3, 4, 50, 20)); },
            Rect(3, 4, 50, 20)},
    };
    for (auto const& c : cases) {
        auto image = filledImage(c.image);
        // A fresh canvas for each case keeps earlier ink out of the measured area.
        auto canvas = Image::make({100, 100});
        {
            ImageFocus focus(*canvas);
            c.draw(focus.context(), *image);
        }
        EXPECT_EQ(paintedArea(*canvas), c.expected) << c.name;
    }
}

TEST(ImageDrawing, TheHighlightImageIsSharedTranslucentBlack)
{
    auto first = util::highlightImage();
    // Comparing the shared pointers demands the very same object, not just an equal image.
    EXPECT_EQ(util::highlightImage(), first);
    EXPECT_EQ(first->size(), (Size {1, 1}));
    Pixel p = first->bestRepresentation()->pixelAt(0, 0);
    EXPECT_EQ(p.red, 0);
    // 0.15 * 255 is 38.25, so a tolerance of 1 covers the rounding.
    EXPECT_NEAR(p.alpha, 38, 1) << "alpha 0.15";
}

TEST(ImageDrawing, HighlightingDarkensOnlyPaintedPixels)
{
    for (bool flipped : {false, true}) {
        // Opaque white and half-transparent white along the focus's origin, nothing on the far side.
        auto image = Image::make({20, 10});
        image->setFlipped(flipped);
        {
            ImageFocus focus(*image);
            focus.context().fillRect(Rect(0, 0, 10, 5), Color::whiteColor());
            focus.context().fillRect(Rect(10, 0, 10, 5), Color::colorWithCalibratedWhite(1, 0.5));
        }
        auto highlighted = util::highlightedImage(*image);
        EXPECT_EQ(highlighted->size(), image->size());
        // The result has the opposite orientation, so both pictures are drawn into the same kind
        // of canvas before their pixels are compared.
        EXPECT_EQ(highlighted->isFlipped(), !flipped);

        // Both drawn into y-up canvases look alike, apart from the darkening: the ink at the bottom.
        auto look = [](Image const& picture) {
            auto canvas = Image::make({20, 10});
            ImageFocus focus(*canvas);
            focus.context().drawImage(picture, Rect(0, 0, 20, 10));
            return canvas;
        };
        auto bitmap = look(*highlighted)->bestRepresentation();
        // Row 8 of 10 from the top is y 1, inside the painted lower half; row 2, read further
        // down, is y 7 in the empty half.
        Pixel opaque = bitmap->pixelAt(2, 8);
        // White darkened by black at 0.15 gives 255 * 0.85 = 216.75.
        EXPECT_NEAR(opaque.red, 217, 1) << "darkened by 15 %, flipped " << flipped;
        EXPECT_EQ(opaque.alpha, 255);
        Pixel half = bitmap->pixelAt(15, 8);
        // The red value is expected at full strength, not halved by the alpha, so only the
        // darkening shows in it.
        EXPECT_NEAR(half.red, 217, 2) << "darkened, flipped " << flipped;
        EXPECT_NEAR(half.alpha, 128, 1) << "keeps its transparency";
        EXPECT_EQ(bitmap->pixelAt(5, 2), transparent) << "transparent stays transparent, flipped " << flipped;
        EXPECT_EQ(look(*image)->bestRepresentation()->pixelAt(2, 8).red, 255) << "the original is unchanged";
    }
}

TEST(ImageDrawing, BitmapRepresentationAndChangeNotification)
{
    auto image = Image::make({4, 4});
    EXPECT_EQ(util::bitmapImageRep(*image), nullptr);
    auto first = BitmapImageRep::make(4, 4, {4, 4});
    image->addRepresentation(first);
    image->addRepresentation(BitmapImageRep::make(8, 8, {4, 4}));
    // The first bitmap added wins, even though the second has more pixels.
    EXPECT_EQ(util::bitmapImageRep(*image), first);

    std::vector<void const*> posted;
    auto observation = NotificationCenter::defaultCenter().addObserver(
        "NSImageDidChangedNotification", nullptr, [&](Notification const& n) { posted.push_back(n.object); });
    util::postDidChangeNotification(*image);
    // Comparing the whole list also proves that exactly one notification arrived.
    EXPECT_EQ(posted, std::vector<void const*> {image.get()});
}
