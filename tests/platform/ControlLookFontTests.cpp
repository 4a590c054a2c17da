/*
 * Changes the system font and checks that control sizes, bezel heights and the fonts of existing
 * controls follow it. The system font is shared by the whole process, so the fixture saves it
 * before each test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/controls/Button.h"
#include "platform/controls/ControlLook.h"
#include "platform/controls/PopUpButton.h"

using namespace platform;

namespace {

// The desktop's font as another machine might have it; the tests' own font comes back afterwards.
class DesktopFont : public testing::Test {
protected:
    // Runs after a failed test too, so a wrong font can't spread to the tests that follow.
    void TearDown() override { Font::setSystemFont(saved); }
    // Read while the fixture is constructed, before the test body can change the font.
    Font saved = Font::systemFont();
};

} // namespace

TEST_F(DesktopFont, ControlSizesFollowTheSystemFont)
{
    // The expected fonts keep the proportions of 13, 11 and 9, rounded: for a system font of 20,
    // small is 20 * 11 / 13 = 16.9, so 17, and mini is 20 * 9 / 13 = 13.8, so 14. The bezels grow
    // with their own font and are rounded up, so the small one is 19 * 17 / 11 = 29.4, so 30.
    struct Case {
        float systemSize;
        float regular, small, mini; // font sizes
        float regularBezel, smallBezel, miniBezel;
    };
    // clang-format off
    Case const cases[] = {
        {13,    13,    11, 9,  22, 19, 16},
        {12,    12,    10, 8,  22, 19, 16}, // smaller fonts keep the classic bezels
        {13.5f, 13.5f, 11, 9,  23, 19, 16},
        {20,    20,    17, 14, 34, 30, 25},
    };
    // clang-format on
    for (auto const& c : cases) {
        Font::setSystemFont(Font("DejaVu Sans", c.systemSize));
        EXPECT_EQ(ControlLook::fontSizeForControlSize(ControlSize::Regular), c.regular) << c.systemSize;
        EXPECT_EQ(ControlLook::fontSizeForControlSize(ControlSize::Small), c.small) << c.systemSize;
        EXPECT_EQ(ControlLook::fontSizeForControlSize(ControlSize::Mini), c.mini) << c.systemSize;
        EXPECT_EQ(ControlLook::bezelHeight(ControlSize::Regular), c.regularBezel) << c.systemSize;
        EXPECT_EQ(ControlLook::bezelHeight(ControlSize::Small), c.smallBezel) << c.systemSize;
        EXPECT_EQ(ControlLook::bezelHeight(ControlSize::Mini), c.miniBezel) << c.systemSize;
    }
}

TEST_F(DesktopFont, ControlsDrawInTheSystemFontAndMakeRoomForIt)
{
    auto button = Button::make();
    button->setTitle("Reset");
    auto popUp = PopUpButton::make();
    popUp->addItemWithTitle("Whistle");
    // Measured under the test's own font, before the larger one is set, to have something to
    // compare with.
    Size buttonAtThirteen = button->fittingSize();
    Size popUpAtThirteen = popUp->fittingSize();

    Font::setSystemFont(Font("DejaVu Sans", 20));
    // The button was made before the change and told nothing, so it must look the font up and not
    // keep the one it started with.
    EXPECT_EQ(button->font(), Font("DejaVu Sans", 20));
    EXPECT_GT(button->fittingSize().width, buttonAtThirteen.width);
    EXPECT_GT(button->fittingSize().height, buttonAtThirteen.height);
    EXPECT_GT(popUp->fittingSize().height, popUpAtThirteen.height) << "the title would be cut off";
    button->setControlSize(ControlSize::Small);
    // The same 17 points that the table above expects for a small control under a system font of
    // 20.
    EXPECT_EQ(button->font(), Font("DejaVu Sans", 17));
}

TEST_F(DesktopFont, WithoutAChoiceTheDesktopsFontIsUsed)
{
    // An empty optional takes back the choice, and the font then comes from the machine. Its name
    // and size can't be known here, so the test asks only for a family and a positive size.
    Font::setSystemFont(std::nullopt);
    Font desktop = Font::systemFont();
    EXPECT_FALSE(desktop.familyName().empty());
    EXPECT_GT(desktop.pointSize(), 0);
    EXPECT_EQ(Font::systemFontOfSize(30), Font(desktop.familyName(), 30));
}
