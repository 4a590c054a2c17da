/*
 * Draws small trees of coloured views into images and checks single pixels to see what the
 * renderer did with order, clipping, flipping and dirty rectangles. The fixture supplies a 60 × 40
 * window with a white content view; a test adds Swatch views, renders through drawnWindow and
 * reads the result with at, which counts from the bottom left. Swatches also record the rectangles
 * they were asked to draw, so a test can tell a view that was skipped from one that was painted
 * over. The last test holds images made directly from a view against the window's picture.
 */
#include <gtest/gtest.h>

#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFocus.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

using namespace platform;
using Pixel = BitmapImageRep::Pixel;

namespace {

Pixel const white {255, 255, 255, 255};
Pixel const red {255, 0, 0, 255};
Pixel const green {0, 255, 0, 255};
Pixel const blue {0, 0, 255, 255};
Pixel const black {0, 0, 0, 255};

// Fills its bounds, puts a black 3 × 3 mark at its own origin, and remembers what it was asked to draw.
class Swatch : public View {
public:
    Swatch(Rect frame, Color color, bool flipped = false)
        : View(frame)
        , _color(color)
        , _flipped(flipped)
    {
    }
    static std::shared_ptr<Swatch> make(Rect frame, Color color, bool flipped = false)
    {
        return std::make_shared<Swatch>(frame, color, flipped);
    }
    bool isFlipped() const override { return _flipped; }
    void drawRect(GraphicsContext& context, Rect dirtyRect) override
    {
        asked.push_back(dirtyRect);
        // Fills the whole bounds and ignores dirtyRect on purpose of the tests: whatever stays
        // unpainted outside the dirty region was held back by the clip, not by the view.
        context.fillRect(bounds(), _color);
        // The mark shows in the picture which corner the view's origin landed in, flipped or not.
        context.fillRect(Rect(0, 0, 3, 3), Color::blackColor());
    }
    std::vector<Rect> asked;

private:
    Color _color;
    bool _flipped;
};

Color rgb(double r, double g, double b)
{
    return Color::colorWithDeviceRed(r, g, b, 1);
}

// What the window shows, as a screen would: a flipped image, so that its bitmap is upright.
std::shared_ptr<Image> drawnWindow(Window const& window, std::vector<Rect> const& dirty)
{
    auto image = Image::make(window.contentRect().size);
    image->setFlipped(true);
    ImageFocus focus(*image);
    // Mid grey, read back as 128 in each channel, differs from the swatch colours and so marks
    // pixels that no view painted.
    focus.context().fillRect(Rect(Point {}, window.contentRect().size), rgb(0.5, 0.5, 0.5));
    ViewRenderer::drawWindow(window, focus.context(), dirty);
    return image;
}

// A pixel in window coordinates: counted from the bottom left.
Pixel at(Image const& image, int x, int y)
{
    auto bitmap = image.bestRepresentation();
    // Bitmap rows count from the top: in a bitmap 40 pixels high, y = 0 is row 39.
    return bitmap->pixelAt(x, bitmap->pixelsHigh() - 1 - y);
}

class ViewRendering : public testing::Test {
protected:
    void SetUp() override
    {
        window = Window::make(Rect(0, 0, 60, 40));
        // Made with an empty frame: the tests that find white across the window depend on
        // setContentView giving it the window's size.
        content = Swatch::make({}, Color::whiteColor());
        window->setContentView(content);
    }
    Rect whole() const { return Rect(0, 0, 60, 40); }

    std::shared_ptr<Window> window;
    std::shared_ptr<Swatch> content;
};

} // namespace

TEST_F(ViewRendering, DrawsBackToFrontEachViewClippedAndHiddenViewsSkipped)
{
    auto lower = Swatch::make(Rect(10, 10, 20, 20), rgb(1, 0, 0));
    auto upper = Swatch::make(Rect(20, 15, 20, 20), rgb(0, 0, 1));
    // Reaches out of `lower` to the right: only its part inside `lower` shows.
    auto wide = Swatch::make(Rect(3, 15, 40, 10), rgb(0, 1, 0));
    auto hidden = Swatch::make(Rect(40, 0, 20, 15), rgb(1, 1, 0));
    auto insideHidden = Swatch::make(Rect(5, 5, 5, 5), rgb(0, 1, 1));
    content->addSubview(lower);
    content->addSubview(upper);
    lower->addSubview(wide);
    content->addSubview(hidden);
    hidden->addSubview(insideHidden);
    hidden->setHidden(true);

    // In window coordinates wide spans x 13 to 53 and y 25 to 35, but lower ends at 30 both ways.
    // So (18, 27) shows green, while (45, 27) lies in the part that is cut off.
    auto image = drawnWindow(*window, {whole()});
    EXPECT_EQ(at(*image, 12, 14), red);
    EXPECT_EQ(at(*image, 25, 20), blue) << "the later sibling is in front";
    EXPECT_EQ(at(*image, 18, 27), green) << "a subview in front of its superview";
    EXPECT_EQ(at(*image, 25, 27), blue) << "a later sibling is in front of the earlier one's subviews";
    EXPECT_EQ(at(*image, 45, 27), white) << "clipped to its superview";
    EXPECT_EQ(at(*image, 50, 5), white) << "hidden";
    EXPECT_EQ(at(*image, 47, 7), white) << "inside a hidden view";
    EXPECT_TRUE(insideHidden->asked.empty());
    EXPECT_EQ(at(*image, 10, 10), black) << "each view's origin at its bottom left";
    EXPECT_EQ(at(*image, 0, 0), black);
}

TEST_F(ViewRendering, FlippedViewsRunDownFromTheirTopLeft)
{
    auto flipped = Swatch::make(Rect(10, 5, 30, 20), rgb(1, 0, 0), true);
    // In a flipped superview the frame's origin is its top left, measured downwards.
    auto inside = Swatch::make(Rect(20, 2, 6, 6), rgb(0, 0, 1));
    content->addSubview(flipped);
    flipped->addSubview(inside);

    auto image = drawnWindow(*window, {whole()});
    // The frame reaches from y = 5 to 25, so its top row of pixels is 24.
    EXPECT_EQ(at(*image, 10, 24), black) << "the flipped view's origin is its top left";
    EXPECT_EQ(at(*image, 10, 20), red);
    // The subview's top is 2 below the superview's, at 25 - 2 = 23, and with a height of 6 its
    // bottom is 17. Rows 17 to 22 belong to it, and 16 is the superview again.
    EXPECT_EQ(at(*image, 30, 17), black) << "an unflipped subview of a flipped view: origin at its bottom left";
    EXPECT_EQ(at(*image, 30, 22), blue);
    EXPECT_EQ(at(*image, 30, 16), red);
}

TEST_F(ViewRendering, RedrawsOnlyTheDirtyRegion)
{
    auto between = Swatch::make(Rect(25, 15, 10, 10), rgb(0, 0, 1));
    auto corner = Swatch::make(Rect(50, 30, 10, 10), rgb(0, 1, 0));
    content->addSubview(between);
    content->addSubview(corner);

    // The view in the middle touches neither rectangle but lies inside the box around both, so
    // merging the dirty rectangles into one would make it draw.
    auto image = drawnWindow(*window, {Rect(0, 0, 10, 10), Rect(52, 33, 8, 7)});
    EXPECT_EQ(at(*image, 5, 5), white);
    EXPECT_EQ(at(*image, 55, 35), green);
    EXPECT_EQ(at(*image, 30, 20), (Pixel {128, 128, 128, 255})) << "outside the dirty region: left alone";
    // Inside the corner view, but one pixel left of the dirty rectangle, which starts at x = 52.
    EXPECT_EQ(at(*image, 51, 35), (Pixel {128, 128, 128, 255}));
    EXPECT_TRUE(between->asked.empty()) << "a view outside every dirty rectangle is not asked to draw";
    ASSERT_EQ(corner->asked.size(), 1u);
    // The view's origin is taken off: 52 - 50 = 2 and 33 - 30 = 3.
    EXPECT_EQ(corner->asked[0], Rect(2, 3, 8, 7)) << "the dirty part, in the view's own coordinates";
}

TEST_F(ViewRendering, ImagesOfViewsShowWhatTheWindowShows)
{
    auto flipped = Swatch::make(Rect(10, 5, 30, 20), rgb(1, 0, 0), true);
    flipped->addSubview(Swatch::make(Rect(20, 2, 6, 6), rgb(0, 0, 1)));
    content->addSubview(flipped);
    content->addSubview(Swatch::make(Rect(35, 20, 20, 15), rgb(0, 1, 0)));

    auto windowImage = drawnWindow(*window, {whole()});
    struct Case {
        char const* name;
        Rect rect;
    };
    Case const cases[] = {{"all of it", whole()}, {"a part", Rect(10, 5, 30, 20)}};
    for (auto const& c : cases) {
        auto image = ViewRenderer::imageOfView(*content, c.rect);
        ASSERT_EQ(image->size(), c.rect.size) << c.name;
        EXPECT_FALSE(image->isFlipped());
        // Counting the differences gives one failure with a total instead of one for each wrong
        // pixel.
        int differences = 0;
        // Pixel (0, 0) of the image is the corner of the requested rectangle, so for the part it
        // is compared with (10, 5) of the window. The content view starts at the window's origin,
        // which lets the same rectangle serve both.
        for (int y = 0; y < int(c.rect.height()); ++y)
            for (int x = 0; x < int(c.rect.width()); ++x)
                differences += at(*image, x, y) != at(*windowImage, x + int(c.rect.minX()), y + int(c.rect.minY()));
        EXPECT_EQ(differences, 0) << c.name;
    }

    // A scale of 2 turns 30 × 20 points into 60 × 40 pixels, so the last row is 39 and the black
    // mark covers 6 × 6 pixels at the top left.
    auto alone = ViewRenderer::imageOfView(*flipped, flipped->bounds(), 2);
    auto bitmap = alone->bestRepresentation();
    ASSERT_EQ(bitmap->pixelsWide(), 60) << "twice as many pixels as points";
    EXPECT_EQ(bitmap->pixelAt(0, 0), black) << "a flipped view shows its origin at the top left";
    EXPECT_EQ(bitmap->pixelAt(0, 39), red);
}
