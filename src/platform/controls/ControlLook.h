#pragma once

#include <string_view>

#include "platform/controls/Control.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform {

// The desktop look that every control draws itself in: a light, flat style with one accent colour.
// Flat fills, so that what a state looks like can be checked pixel by pixel. Main thread only.
class ControlLook {
public:
    // How a bezel's face shows the control's state.
    enum class Face { Normal, Pressed, On, Disabled };

    static Color accentColor() { return Color::colorWithDeviceRed(0.18, 0.44, 0.92, 1); }
    static Color selectedTextBackgroundColor() { return Color::colorWithDeviceRed(0.70, 0.82, 1, 1); }
    static Color textColor(bool enabled);
    static Color borderColor(bool enabled);
    static Color faceColor(Face face);
    // The empty part of a slider's track or a progress bar, and of a scroller's slot.
    static Color troughColor() { return Color::colorWithDeviceWhite(0.87, 1); }
    static Color slotColor() { return Color::colorWithDeviceWhite(0.95, 1); }
    static Color scrollerKnobColor(bool tracking);
    static Color backgroundColor() { return Color::whiteColor(); }

    // The system font's size for regular controls, smaller for small and mini ones.
    static float fontSizeForControlSize(ControlSize size);
    // The height of a rounded push button or a pop-up button: room for a line of the control size's font.
    static float bezelHeight(ControlSize size);
    static Font fontForControlSize(ControlSize size) { return Font::systemFontOfSize(fontSizeForControlSize(size)); }

    // A rounded face with a one-point border just inside rect.
    static void drawBezel(GraphicsContext& context, Rect rect, float radius, Face face);
    // A two-point ring in the accent colour just inside rect: the control has the keys.
    static void drawFocusRing(GraphicsContext& context, Rect rect, float radius);
    // One line of text in rect, aligned sideways and centred vertically; x offset moves it sideways.
    static void drawString(GraphicsContext& context, std::string_view text, Rect rect, Font const& font,
        Color const& color, TextAlignment alignment, float xOffset = 0);
    // Where drawString puts the left end of the text.
    static float textStart(float textWidth, Rect rect, TextAlignment alignment);
    // The bottom of a line of that font centred vertically in rect (below the descender).
    static float lineBottom(Font const& font, Rect rect);
};

} // namespace platform
