/*
 * Draws blocks into bitmaps and compares their pixels, both for blocks that draw themselves
 * directly and for those drawn from a cached picture. Positions count from the bottom left, and a
 * block is 50 by 50 unless a test resizes it, so 49 is its last column and row. image() gives the
 * face at the block's present frame size; the cached picture is kept between drawings and replaced
 * at the next drawing once it is stale. The last tests check the single picture made of several
 * blocks placed by their frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BlockTestSupport.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BlockList.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/resources/ImageResources.h"

using platform::Point;
using platform::Rect;
using Pixel = platform::BitmapImageRep::Pixel;

namespace {

Pixel const black {0, 0, 0, 255};
Pixel const red {255, 0, 0, 255};
Pixel const blue {0, 0, 255, 255};
// All components are zero, alpha included: a pixel on which nothing was painted.
Pixel const none {};

platform::Color rgb(double r, double g, double b)
{
    return platform::Color::colorWithDeviceRed(r, g, b, 1);
}

// The background's own pixel where nothing else is drawn.
Pixel background(int x, int y)
{
    return pixelAt(*platform::ImageResources::imageNamed("block"), x, y);
}

// A component of 200 becomes 140 when darkened once and 98 when darkened twice. Only the final
// product is rounded, while drawing may round at each layer, so the results are compared with a
// tolerance of 1.
int darkened(int component, int times)
{
    return int(std::lround(component * std::pow(0.7, times)));
}

TEST(BTBlockFaceTest, ADirectlyDrawnBlockShowsItsBackgroundOutlineAndTab)
{
    auto block = BTBlock::make();
    auto face = drawnView(*block);
    EXPECT_EQ(pixelAt(*face, 20, 25), background(20, 25));
    // One point on each of the four edges, away from the corners.
    for (auto edge : {Point {0, 25}, Point {49, 25}, Point {20, 0}, Point {20, 49}})
        EXPECT_EQ(pixelAt(*face, int(edge.x), int(edge.y)), black) << edge.x << ", " << edge.y;
    // The tab's line stands 8 from the right edge, at 50 - 8 = 42, and is one pixel wide, so the
    // columns beside it show the background.
    EXPECT_EQ(pixelAt(*face, 42, 25), black) << "the tab's left edge";
    EXPECT_EQ(pixelAt(*face, 41, 25), background(41, 25));
    EXPECT_EQ(pixelAt(*face, 43, 25), background(43, 25));

    block->setResizable(false);
    EXPECT_EQ(pixelAt(*drawnView(*block), 42, 25), background(42, 25)) << "no tab on a block that isn't resizable";
}

TEST(BTBlockFaceTest, ALineBlockInTheMinusHalfHangsFromItsTopEdge)
{
    auto block = BTLineBlock::make();
    block->setColor(rgb(1, 0, 0));
    block->setPosition(BTBlock::minusHalf);
    auto face = drawnView(*block);
    // With y counted from the bottom, 44 is near the top edge and 5 near the bottom one: the fill
    // lies above the line in this half.
    EXPECT_EQ(pixelAt(*face, 38, 44), red) << "the filled part near the top right";
    EXPECT_EQ(pixelAt(*face, 10, 5), background(10, 5)) << "the empty part near the bottom left";
    EXPECT_EQ(pixelAt(*face, 0, 25), black) << "the outline is drawn over the content";
}

// A selected block is darkened once when drawn directly and twice when drawn from its cached picture, which
// carries the selection of the copy it was made from.
TEST(BTBlockFaceTest, SelectionDarkensOncePerLayer)
{
    struct Case {
        char const* name;
        bool cached;
        bool selected;
        int times;
    };
    Case const cases[] = {
        {"direct", false, false, 0},
        {"direct, selected", false, true, 1},
        {"cached", true, false, 0},
        {"cached, selected", true, true, 2},
    };
    Pixel plain = background(20, 25);
    for (auto const& c : cases) {
        auto block = BTBlock::make();
        block->setUsesCachedImage(c.cached);
        block->setSelected(c.selected);
        auto p = pixelAt(*drawnView(*block), 20, 25);
        EXPECT_NEAR(p.red, darkened(plain.red, c.times), 1) << c.name;
        EXPECT_NEAR(p.blue, darkened(plain.blue, c.times), 1) << c.name;
        // Darkening changes the colours but must leave the block opaque.
        EXPECT_EQ(p.alpha, 255) << c.name;
        // Drawing directly must not leave a picture behind, selected or not.
        EXPECT_EQ(block->cachedImage() != nullptr, c.cached) << c.name;
    }
}

TEST(BTBlockFaceTest, ATranslucentBlockIsDrawnFromItsPictureAtItsOpacity)
{
    auto block = BTBlock::make();
    // The opacity alone sends the drawing through a picture, since setUsesCachedImage() isn't
    // called here. Half of 255 is 127.5, hence 128 with a tolerance of 1.
    block->setOpacity(0.5f);
    auto p = pixelAt(*drawnView(*block), 20, 25);
    EXPECT_NEAR(p.alpha, 128, 1);
    EXPECT_NE(block->cachedImage(), nullptr);

    auto notANumber = BTBlock::make();
    // Every ordered comparison with NaN is false, so the way a condition on the opacity is written
    // decides which path is taken. It has to be the direct one.
    notANumber->setOpacity(std::nanf(""));
    drawnView(*notANumber);
    EXPECT_EQ(notANumber->cachedImage(), nullptr) << "an opacity that is not a number counts as full";
}

TEST(BTBlockFaceTest, TheCachedPictureIsRebuiltOnlyWhenStale)
{
    auto block = BTBlock::make();
    block->setUsesCachedImage(true);
    drawnView(*block);
    auto first = block->cachedImage();
    EXPECT_FALSE(block->needsToUpdateCachedImage());
    drawnView(*block);
    EXPECT_EQ(block->cachedImage(), first);
    // Flipping changes the face and so makes the picture stale, but the old picture stays until
    // the block is next drawn.
    block->setFlipped(true);
    EXPECT_TRUE(block->needsToUpdateCachedImage());
    drawnView(*block);
    EXPECT_NE(block->cachedImage(), first);
    EXPECT_FALSE(block->needsToUpdateCachedImage());
}

// What the picture shows is what direct drawing shows, for any state a copy takes over.
TEST(BTBlockFaceTest, APictureIsTheBlockDrawnDirectlyAtItsFrameSize)
{
    auto block = BTLineBlock::make(0.25, 0.75);
    block->setColor(rgb(0, 0, 1));
    block->setWidth(70);
    block->setSelected(true);
    block->setFlipped(true);
    // Caching and opacity are set while the picture is taken and reset before the direct drawing,
    // so neither may show in the picture. Width, selection and flip stay the same for both.
    block->setUsesCachedImage(true);
    block->setOpacity(0.25f);
    auto picture = block->image();
    ASSERT_EQ(picture->size(), block->frame().size);
    block->setUsesCachedImage(false);
    block->setOpacity(1);
    auto direct = drawnView(*block);
    // Covers the whole face of 70 by 50 and stops at the first pixel that differs.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 70; ++x)
            ASSERT_EQ(pixelAt(*picture, x, y), pixelAt(*direct, x, y)) << x << ", " << y;
    }
}

// While a block grows in or shrinks away its frame may be narrower than its minimum width; its picture must still
// be the whole face at that size, not the left part of a wider one.
TEST(BTBlockFaceTest, APictureOfABlockNarrowerThanItsMinimumShowsTheWholeFace)
{
    auto block = BTBlock::make();
    block->platform::View::setFrameSize(platform::Size {12, 50}); // as an animation step sets it
    ASSERT_EQ(block->minWidth(), 20);
    auto picture = block->image();
    ASSERT_EQ(picture->size(), (platform::Size {12, 50}));
    // In a frame 12 wide the last column is 11 and the tab's line is at 12 - 8 = 4. A face laid
    // out at the minimum of 20 would have them at 19 and 12, both outside the picture.
    EXPECT_EQ(pixelAt(*picture, 11, 25), black) << "the right edge of the outline";
    EXPECT_EQ(pixelAt(*picture, 4, 25), black) << "the tab's left edge, 8 points from the right";
}

// A picture taken while the block grows in would otherwise be stretched over the block for good.
TEST(BTBlockFaceTest, ACachedPictureTakenDuringAnAnimationIsRebuiltAtTheSizeTheBlockEndsAt)
{
    platform::ManualRunLoop loop;
    Workspace workspace;
    auto block = BTBlock::make();
    block->setUsesCachedImage(true);
    // Set before the block is added, so that 80 is the width it grows to.
    block->setWidth(80);
    workspace.container->addBlock(block, 0, Animate::Yes);
    // The first step and two more: a sixth of the way, so the picture is taken when the block is
    // about 13 wide.
    loop.advanceFrames(3);
    drawnView(*block);
    ASSERT_LT(block->cachedImage()->size().width, 80);
    loop.advanceFrames(15);
    ASSERT_EQ(block->frame().size, (platform::Size {80, 50}));
    // The picture is renewed only by drawing, so the block is drawn again before the size is
    // compared.
    drawnView(*block);
    EXPECT_EQ(block->cachedImage()->size(), block->frame().size);
    auto settled = block->cachedImage();
    drawnView(*block);
    EXPECT_EQ(block->cachedImage(), settled) << "once settled it is kept";
}

TEST(BTBlockFaceTest, PicturesHaveThePixelDensityOfTheBlocksWindow)
{
    auto window = platform::Window::make(Rect(0, 0, 300, 100));
    auto host = std::make_unique<RecordingHost>();
    // Set before the next line gives the host away to the window.
    host->scale = 2;
    window->setHost(std::move(host));
    window->setContentView(platform::View::make());
    BlockList blocks {BTBlock::make(), BTBlock::make()};
    blocks[1]->setFrameOrigin(Point {50, 0});
    for (auto const& block : blocks)
        window->contentView()->addSubview(block);
    // The pictures are 50 by 50 for the lone block and 100 by 50 for the list, so at scale 2 their
    // bitmaps are 100 and 200 pixels wide and both 100 high.
    for (auto const& picture : {blocks[0]->image(), blocklist::image(blocks)}) {
        auto bitmap = picture->bestRepresentation();
        EXPECT_EQ(bitmap->pixelsWide(), int(picture->size().width * 2));
        EXPECT_EQ(bitmap->pixelsHigh(), 100);
    }
    EXPECT_EQ(BTBlock::make()->image()->bestRepresentation()->pixelsHigh(), 50) << "in no window";
}

// Two blocks at window positions (10, 10) and (100, 10), in a window with no document.
class ListPictureTest : public testing::Test {
protected:
    // The window's member initializer runs before this body, so only the content view has to be
    // set before placed() can add blocks to it.
    ListPictureTest()
    {
        window->setContentView(platform::View::make());
        blocks = {placed(10, rgb(1, 0, 0)), placed(100, rgb(0, 0, 1))};
    }
    std::shared_ptr<BTBlock> placed(float x, platform::Color color)
    {
        // The part below the line is filled, so the tests find a block's own colour at height 10.
        auto block = BTLineBlock::make(0.5, 0.5);
        block->setColor(color);
        block->setFrameOrigin(Point {x, 10});
        window->contentView()->addSubview(block);
        return block;
    }

    std::shared_ptr<platform::Window> window = platform::Window::make(Rect(0, 0, 300, 100));
    BlockList blocks;
};

TEST_F(ListPictureTest, TheBlocksKeepTheirPlacesInTheUnionOfTheirFrames)
{
    auto picture = blocklist::image(blocks);
    ASSERT_NE(picture, nullptr);
    // The frames reach from 10 to 60 and from 100 to 150, so their union is 140 wide and begins at
    // 10. Window x 100 therefore becomes picture x 90.
    EXPECT_EQ(picture->size(), (platform::Size {140, 50}));
    EXPECT_EQ(pixelAt(*picture, 20, 10), red);
    EXPECT_EQ(pixelAt(*picture, 70, 25), none) << "nothing between them";
    EXPECT_EQ(pixelAt(*picture, 90, 25), black) << "the second block's left edge";
    EXPECT_EQ(pixelAt(*picture, 110, 10), blue);
}

TEST_F(ListPictureTest, LaterBlocksArePaintedOverEarlierOnes)
{
    // The frames now reach from 10 to 60 and from 30 to 80: a union 70 wide, in which the second
    // block begins at 20, on top of the first.
    blocks[1]->setFrameOrigin(Point {30, 10});
    auto picture = blocklist::image(blocks);
    EXPECT_EQ(picture->size(), (platform::Size {70, 50}));
    EXPECT_EQ(pixelAt(*picture, 10, 10), red);
    EXPECT_EQ(pixelAt(*picture, 20, 25), black) << "the second block's left edge over the first block";
    EXPECT_EQ(pixelAt(*picture, 30, 10), blue);
}

TEST_F(ListPictureTest, ALoneBlockGivesItsOwnPictureAndNoBlocksNone)
{
    // Without blocks there is no frame to make a picture of, so the result is null and has to be
    // checked before use.
    EXPECT_EQ(blocklist::image({}), nullptr);
    // The block stands at (100, 10) in the window, but its picture begins at its own corner, so
    // (10, 10) lies inside the block.
    auto picture = blocklist::image({blocks[1]});
    EXPECT_EQ(picture->size(), (platform::Size {50, 50}));
    EXPECT_EQ(pixelAt(*picture, 10, 10), blue);
}

} // namespace
