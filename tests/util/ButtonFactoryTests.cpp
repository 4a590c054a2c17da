/*
 * Checks the help button made for three control sizes: its style, empty titles, frame and missing
 * action.
 */
#include <gtest/gtest.h>

#include "platform/controls/Button.h"
#include "util/ButtonFactory.h"

using namespace platform;

TEST(ButtonFactory, TheHelpButtonIsRoundUntitledAndSizedToItsControlSize)
{
    // Starting from 0 makes the first size prove a positive diameter too; the sizes must be listed
    // in ascending order.
    float previous = 0;
    for (auto size : {ControlSize::Mini, ControlSize::Small, ControlSize::Regular}) {
        auto button = util::helpButtonWithControlSize(size);
        EXPECT_EQ(button->bezelStyle(), Button::BezelStyle::HelpButton);
        // The raw value is pinned too, so renumbering the enumeration fails here.
        EXPECT_EQ(static_cast<int>(button->bezelStyle()), 9);
        EXPECT_EQ(button->title(), "");
        EXPECT_EQ(button->alternateTitle(), "");
        EXPECT_EQ(button->controlSize(), size);
        float d = Button::helpButtonDiameter(size);
        EXPECT_EQ(button->frame(), Rect(0, 0, d, d));
        EXPECT_GT(d, previous) << "larger control sizes make larger buttons";
        previous = d;
        EXPECT_FALSE(button->hasAction()) << "the block gives it its action";
    }
}
