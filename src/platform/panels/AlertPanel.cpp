/*
 * Lays out and draws an alert of fixed width whose height follows its content. The constructor
 * wraps the informative text, creates the buttons, places them and sets the frame size; drawRect
 * later walks down from the top with the same margins and line heights. A change to the spacing
 * has to be made in both places.
 */
#include "platform/panels/AlertPanel.h"

#include <algorithm>
#include <sstream>

#include "platform/controls/Button.h"
#include "platform/controls/ControlLook.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform {

namespace {

constexpr float margin = 20;
constexpr float textGap = 8;
constexpr float buttonGap = 10;
constexpr float minimumButtonWidth = 88;

// Words in lines no wider than the width; a word wider than that stands on a line of its own.
std::vector<std::string> wrapped(std::string const& text, Font const& font, float width)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    // Reading by words treats line breaks and runs of spaces in the text as single spaces.
    while (words >> word) {
        std::string longer = line.empty() ? word : line + ' ' + word;
        // The check for an empty line lets a word that is too wide through, instead of pushing an
        // empty line before it.
        if (!line.empty() && font.sizeOfString(longer).width > width) {
            lines.push_back(std::move(line));
            line = word;
        } else {
            line = std::move(longer);
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

} // namespace

AlertPanel::AlertPanel(
    std::string messageText, std::string informativeText, std::vector<std::string> const& buttonTitles)
    : _messageText(std::move(messageText))
    , _messageFont(Font::systemFontOfSize(14))
    , _informativeFont(Font::systemFontOfSize(12))
{
    // Wraps to 440 - 2 * 20 = 400 points. It needs the font, which is ready once the body runs.
    _informativeLines = wrapped(informativeText, _informativeFont, width - 2 * margin);
    for (auto const& title : buttonTitles) {
        auto button = Button::make();
        button->setTitle(title);
        addSubview(button);
        _buttons.push_back(std::move(button));
    }
    // The gap counts only when there are informative lines.
    float textHeight = _messageFont.defaultLineHeight()
        + (_informativeLines.empty() ? 0 : textGap + _informativeLines.size() * _informativeFont.defaultLineHeight());
    // The three margins lie above the text, between text and buttons, and below the buttons.
    // layoutButtons works from the constant width, so it can run before the frame has a size.
    setFrameSize(Size {width, margin + textHeight + margin + layoutButtons() + margin});
}

// From the right edge leftwards, each button as wide as its title needs; answers the row's height.
float AlertPanel::layoutButtons()
{
    float right = width - margin;
    float height = 0;
    for (auto const& button : _buttons) {
        Size size = button->fittingSize();
        // Two buttons of the minimum width start at 420 - 88 = 332 and, after the gap, at 322 - 88
        // = 234.
        size.width = std::max(size.width, minimumButtonWidth);
        button->setFrame(Rect(Point {right - size.width, margin}, size));
        right -= size.width + buttonGap;
        height = std::max(height, size.height);
    }
    return height;
}

void AlertPanel::drawRect(GraphicsContext& context, Rect)
{
    ControlLook::drawBezel(context, bounds(), 6, ControlLook::Face::Normal);
    // Coordinates grow upwards, so each line's height is subtracted before the line is drawn.
    float y = bounds().height() - margin - _messageFont.defaultLineHeight();
    context.drawString(_messageText, Point {margin, y}, _messageFont, ControlLook::textColor(true));
    y -= textGap;
    for (auto const& line : _informativeLines) {
        y -= _informativeFont.defaultLineHeight();
        context.drawString(line, Point {margin, y}, _informativeFont, ControlLook::textColor(true));
    }
    // The negative inset puts the ring 3 points outside the default button, within the gap of 10
    // to its neighbour.
    if (!_buttons.empty())
        ControlLook::drawFocusRing(context, _buttons.front()->frame().insetBy(-3, -3), 8);
}

} // namespace platform
