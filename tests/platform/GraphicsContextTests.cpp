/*
 * Paints into small images and checks single pixels of the resulting bitmaps. An ImageFocus
 * directs drawing to an image for as long as it lives and supplies the context. Its coordinates
 * start at the bottom left unless the image is flipped, while bitmap rows count from the top, so a
 * helper turns y over for the checks. Where partial coverage or opacity gives fractions, pixels
 * are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateSaver.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFocus.h"

#include <cstdlib>

using namespace platform;
using Pixel = BitmapImageRep::Pixel;

namespace {

Pixel const transparent {};
Pixel const red {255, 0, 0, 255};
Pixel const blue {0, 0, 255, 255};
Pixel const white {255, 255, 255, 255};

// A pixel counted from the bottom left, as y-up coordinates count.
Pixel pixelFromBottom(Image const& image, int x, int y)
{
    auto bitmap = image.bestRepresentation();
    // Bitmap row 0 is the top one, so in an image 20 pixels high y = 0 reads row 19.
    return bitmap->pixelAt(x, bitmap->pixelsHigh() - 1 - y);
}

bool near(Pixel a, Pixel b, int tolerance = 1)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance
        && std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

std::shared_ptr<Image> filledImage(Size size, Color const& color)
{
    auto image = Image::make(size);
    // Declared after the image, so the focus ends on return, when the returned pointer already
    // keeps the image alive.
    ImageFocus focus(*image);
    focus.context().fillRect(Rect(Point {}, size), color);
    return image;
}

} // namespace

// The panel of a block container: tangent-arc corners, filled white, stroked light grey at half-pixel offsets.
TEST(GraphicsContext, FillsAndStrokesAPathWithRoundedCorners)
{
    float const W = 60, H = 40, c = 10;
    BezierPath panel;
    // The outline runs counter-clockwise from the bottom edge. Each arc takes the square corner
    // and a point on the next edge, and touches both edges at distance c from the corner: the
    // first line ends at x = 49, ten short of the corner at 59.
    panel.moveToPoint({c, 0.5f});
    panel.lineToPoint({W - c - 1, 0.5f});
    panel.appendBezierPathWithArcFromPoint({W - 1, 0.5f}, {W - 1, 0.5f + c}, c);
    panel.lineToPoint({W - 1, H - c - 1});
    panel.appendBezierPathWithArcFromPoint({W - 1, H - 1}, {W - c - 1, H - 1}, c);
    panel.lineToPoint({0.5f + c, H - 1});
    panel.appendBezierPathWithArcFromPoint({0.5f, H - 1}, {0.5f, H - c - 1}, c);
    panel.lineToPoint({0.5f, 0.5f + c});
    // The last arc ends at (10.5, 0.5), just past the start at (10, 0.5), so the outline meets
    // without being closed explicitly.
    panel.appendBezierPathWithArcFromPoint({0.5f, 0.5f}, {0.5f + c, 0.5f}, c);

    auto image = Image::make({W, H});
    {
        ImageFocus focus(*image);
        focus.context().fill(panel, Color::whiteColor());
        focus.context().stroke(panel, Color::lightGrayColor());
    }
    Pixel const grey {170, 170, 170, 255};
    EXPECT_EQ(pixelFromBottom(*image, 30, 20), white) << "inside";
    EXPECT_EQ(pixelFromBottom(*image, 30, 0), grey) << "the bottom edge, a crisp one-pixel line";
    EXPECT_EQ(pixelFromBottom(*image, 0, 20), grey) << "the left edge";
    // The right edge lies on x = 59, so its line covers half of two pixels.
    EXPECT_TRUE(near(pixelFromBottom(*image, 58, 20), {213, 213, 213, 255}));
    // On the inner pixel the half line blends with the white fill, (170 + 255) / 2 = 212.5. This
    // outer one has nothing beneath, so it keeps the line's grey at half alpha.
    EXPECT_TRUE(near(pixelFromBottom(*image, 59, 20), {170, 170, 170, 128}));
    // The middle of pixel (57, 37) is about 12 from the arc's centre at (49, 29), beyond the
    // radius of 10 plus half the line width.
    for (auto [x, y] : {std::pair {0, 0}, {1, 1}, {58, 0}, {0, 38}, {57, 37}})
        EXPECT_EQ(pixelFromBottom(*image, x, y), transparent) << "outside a rounded corner at " << x << ", " << y;
    EXPECT_EQ(pixelFromBottom(*image, 5, 5), white) << "inside the bottom-left arc";
}

TEST(GraphicsContext, ImagesAreDrawnInYUpOrFlippedCoordinates)
{
    // A mark at (0, 0) of the focus, then the image drawn into a y-up and a flipped image.
    struct Case {
        bool sourceFlipped, targetFlipped;
        bool markAtBottom;
    };
    // The result depends on the target alone: the mark at the source's origin lands at the
    // target's origin, at the bottom when y points up and at the top when flipped. Where the two
    // settings differ, the image's rows are turned over.
    Case const cases[] = {
        {false, false, true},
        {true, true, false},
        {true, false, true},
        {false, true, false},
    };
    for (auto const& c : cases) {
        auto source = Image::make({20, 10});
        source->setFlipped(c.sourceFlipped);
        {
            ImageFocus focus(*source);
            focus.context().fillRect(Rect(0, 0, 5, 5), Color::colorWithCalibratedRed(1, 0, 0, 1));
        }
        auto bitmap = source->bestRepresentation();
        // The mark fills five of the ten rows, so the row at the other end, 9 - markRow, stays
        // empty.
        int markRow = c.sourceFlipped ? 0 : 9;
        EXPECT_EQ(bitmap->pixelAt(0, markRow), red) << "mark at the origin of the focus, flipped " << c.sourceFlipped;
        EXPECT_EQ(bitmap->pixelAt(0, 9 - markRow), transparent);

        auto target = Image::make({20, 10});
        target->setFlipped(c.targetFlipped);
        {
            ImageFocus focus(*target);
            focus.context().drawImage(*source, Rect(0, 0, 20, 10));
        }
        Pixel bottomLeft = pixelFromBottom(*target, 0, 0);
        Pixel topLeft = pixelFromBottom(*target, 0, 9);
        EXPECT_EQ(c.markAtBottom ? bottomLeft : topLeft, red)
            << "source flipped " << c.sourceFlipped << ", target flipped " << c.targetFlipped;
        EXPECT_EQ(c.markAtBottom ? topLeft : bottomLeft, transparent);
    }
}

TEST(GraphicsContext, CompositingOperationsAndOpacityCombineWithWhatIsThere)
{
    struct Case {
        char const* name;
        CompositingOperation operation;
        float fraction;
        bool opaqueDestination;
        Pixel expected;
    };
    // Red is drawn onto blue or onto nothing. Source atop keeps the destination's coverage, so
    // nothing shows on an empty image; xor keeps each colour only where the other is absent, so
    // two opaque ones cancel; plus lighter adds the channels, 255 red and 255 blue.
    Case const cases[] = {
        {"source over", CompositingOperation::SourceOver, 1, true, red},
        {"half opaque", CompositingOperation::SourceOver, 0.5f, true, {128, 0, 127, 255}},
        {"source atop, painted", CompositingOperation::SourceAtop, 1, true, red},
        {"source atop, empty", CompositingOperation::SourceAtop, 1, false, transparent},
        {"copy", CompositingOperation::Copy, 1, true, red},
        {"clear", CompositingOperation::Clear, 1, true, transparent},
        {"destination over", CompositingOperation::DestinationOver, 1, true, blue},
        {"xor of two opaque", CompositingOperation::XOR, 1, true, transparent},
        {"plus lighter", CompositingOperation::PlusLighter, 1, true, {255, 0, 255, 255}},
    };
    auto source = filledImage({4, 4}, Color::colorWithDeviceRed(1, 0, 0, 1));
    for (auto const& c : cases) {
        auto target
            = c.opaqueDestination ? filledImage({4, 4}, Color::colorWithDeviceRed(0, 0, 1, 1)) : Image::make({4, 4});
        {
            ImageFocus focus(*target);
            focus.context().drawImage(*source, Rect(0, 0, 4, 4), c.operation, c.fraction);
        }
        Pixel p = pixelFromBottom(*target, 2, 2);
        EXPECT_TRUE(near(p, c.expected)) << c.name << ": " << p;
    }
}

TEST(GraphicsContext, ImagesScaleSmoothlyToTheRectangle)
{
    auto dot = filledImage({1, 1}, Color::colorWithDeviceRed(0, 1, 0, 1));
    auto target = Image::make({20, 10});
    {
        ImageFocus focus(*target);
        // Covers pixels 2 to 11 across and 2 to 7 up. Smooth scaling must not fade the border: the
        // outermost pixels stay fully green and their outer neighbours untouched.
        focus.context().drawImage(*dot, Rect(2, 2, 10, 6));
    }
    Pixel const green {0, 255, 0, 255};
    for (auto [x, y] : {std::pair {2, 2}, {11, 7}, {6, 4}})
        EXPECT_EQ(pixelFromBottom(*target, x, y), green) << "inside at " << x << ", " << y;
    for (auto [x, y] : {std::pair {1, 2}, {12, 7}, {6, 8}, {6, 1}})
        EXPECT_EQ(pixelFromBottom(*target, x, y), transparent) << "outside at " << x << ", " << y;

    auto halves = Image::make({2, 1});
    {
        ImageFocus focus(*halves);
        focus.context().fillRect(Rect(0, 0, 1, 1), Color::blackColor());
        focus.context().fillRect(Rect(1, 0, 1, 1), Color::whiteColor());
    }
    auto wide = Image::make({20, 1});
    {
        ImageFocus focus(*wide);
        focus.context().drawImage(*halves, Rect(0, 0, 20, 1));
    }
    // Pixel 10 is centred at 10.5, which is 1.05 in the source. Linear blending between the pixel
    // centres 0.5 and 1.5 gives 0.55 * 255, about 140; copying the nearest pixel would give 255.
    int middle = pixelFromBottom(*wide, 10, 0).red;
    EXPECT_GT(middle, 20) << "blended, not nearest-neighbour";
    EXPECT_LT(middle, 235);
}

TEST(GraphicsContext, FramesLieInsideRectanglesAndClipsEndWithTheirSavedState)
{
    auto image = Image::make({20, 20});
    {
        ImageFocus focus(*image);
        auto& context = focus.context();
        context.frameRect(Rect(0, 0, 10, 10), Color::blackColor());
        {
            GraphicsStateSaver saved(context);
            context.clipToRect(Rect(12, 12, 4, 4));
            context.fillRect(Rect(10, 10, 10, 10), Color::colorWithCalibratedRed(1, 0, 0, 1));
        }
        // Lies wholly outside the clip rectangle, so it shows up only if leaving the inner block
        // has restored the state from before the clip.
        context.fillRect(Rect(18, 0, 2, 2), Color::colorWithCalibratedRed(0, 0, 1, 1));
    }
    Pixel const black {0, 0, 0, 255};
    EXPECT_EQ(pixelFromBottom(*image, 0, 0), black);
    EXPECT_EQ(pixelFromBottom(*image, 9, 9), black);
    EXPECT_EQ(pixelFromBottom(*image, 1, 1), transparent) << "one point wide";
    EXPECT_EQ(pixelFromBottom(*image, 10, 5), transparent) << "inside the rectangle's edges";
    EXPECT_EQ(pixelFromBottom(*image, 13, 13), red);
    EXPECT_EQ(pixelFromBottom(*image, 11, 11), transparent) << "clipped away";
    EXPECT_EQ(pixelFromBottom(*image, 19, 0), blue) << "the clip ended with its state";
}

TEST(GraphicsContext, TransformsMapUserSpaceAndTheImageFocusStartsYUp)
{
    auto image = Image::make({30, 20});
    ImageFocus focus(*image);
    auto& context = focus.context();
    // Maps y to 20 - y, since the later scale applies to a point before the earlier translation
    // does: y = 0 goes to 20, the bitmap's lower edge.
    AffineTransform yUp;
    yUp.translateXBy(0, 20);
    yUp.scaleXBy(1, -1);
    EXPECT_EQ(context.currentTransform(), yUp);
    context.translateXBy(10, 5);
    context.scaleXBy(2, 2);
    // The unit square is doubled first and then moved, so it covers x from 10 to 12 and y from 5
    // to 7; moving before doubling would start it at (20, 10).
    context.fillRect(Rect(0, 0, 1, 1), Color::colorWithCalibratedRed(1, 0, 0, 1));
    AffineTransform expected = yUp;
    expected.translateXBy(10, 5);
    expected.scaleXBy(2, 2);
    EXPECT_EQ(context.currentTransform(), expected);
    EXPECT_EQ(pixelFromBottom(*image, 10, 5), red);
    EXPECT_EQ(pixelFromBottom(*image, 11, 6), red);
    EXPECT_EQ(pixelFromBottom(*image, 12, 7), transparent);
}

TEST(GraphicsContext, DrawsTextUprightInYUpAndFlippedCoordinates)
{
    Font font("DejaVu Sans", 24);
    Size size = font.sizeOfString("L");
    EXPECT_GT(size.width, 5);
    EXPECT_NEAR(size.height, font.ascender() - font.descender(), 0.01);
    for (bool flipped : {false, true}) {
        auto image = Image::make({40, 40});
        image->setFlipped(flipped);
        {
            ImageFocus focus(*image);
            focus.context().drawString("L", {4, 4}, font, Color::blackColor());
        }
        // The ink's rows from the top of the bitmap, and how far right each reaches.
        auto bitmap = image->bestRepresentation();
        // x grows along a row, so the last write to reach is the row's rightmost ink, and bottom
        // likewise ends as the last row with ink. Pixels with alpha of 128 or less do not count as
        // ink.
        int top = -1, bottom = -1, leftmost = 40;
        std::vector<int> reach(40, -1);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (bitmap->pixelAt(x, y).alpha > 128) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    reach[y] = x;
                    leftmost = std::min(leftmost, x);
                }
        // Without ink, top and bottom stay -1 and would index reach out of range, so the test has
        // to stop here.
        ASSERT_GE(top, 0) << "some ink, flipped " << flipped;
        EXPECT_GT(reach[bottom], reach[top] + 5) << "the foot of the L is at the bottom, flipped " << flipped;
        EXPECT_LT(leftmost, 12) << "the stem is at the left, flipped " << flipped;
        int lineTop = flipped ? 4 : 36 - int(size.height);
        EXPECT_GE(top, lineTop) << "within its line, flipped " << flipped;
        EXPECT_LE(bottom, lineTop + int(size.height)) << "within its line, flipped " << flipped;
    }
}

TEST(GraphicsContext, FillsOvalsAndRoundedRectangles)
{
    auto image = Image::make({40, 20});
    {
        ImageFocus focus(*image);
        focus.context().fill(BezierPath::bezierPathWithOvalInRect(Rect(0, 0, 20, 10)), Color::blackColor());
        focus.context().fill(BezierPath::bezierPathWithRoundedRect(Rect(20, 0, 20, 20), 5, 5), Color::blackColor());
    }
    Pixel const black {0, 0, 0, 255};
    // The sampled pixels are wholly covered or wholly empty, even near the curves. At the rounded
    // corner centred on (25, 5), pixel (22, 2) reaches 4.2 from the centre, inside the radius of
    // 5, and pixel (20, 0) comes no nearer than 5.7.
    for (auto [x, y] : {std::pair {10, 5}, {1, 5}, {18, 4}, {10, 1}, {25, 10}, {39, 10}, {30, 19}, {22, 2}})
        EXPECT_EQ(pixelFromBottom(*image, x, y), black) << "inside at " << x << ", " << y;
    for (auto [x, y] : {std::pair {0, 0}, {19, 9}, {10, 12}, {20, 0}, {39, 19}, {20, 19}})
        EXPECT_EQ(pixelFromBottom(*image, x, y), transparent) << "outside at " << x << ", " << y;
}
