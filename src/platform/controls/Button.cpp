/*
 * Draws a button and turns a mouse press into a click. The setters store a value and ask for a
 * redraw; drawRect then picks a bezel face from the enabled, highlighted and on flags. Measuring
 * and drawing share contentSize, so a button given its fittingSize has room for what drawContent
 * places. mouseDown runs its own event loop until the release and hands a click to performClick,
 * which changes the state before Control passes it to the binding and the action.
 */
#include "platform/controls/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/ControlLook.h"
#include "platform/event/ModalLoop.h"
#include "platform/graphics/Image.h"
#include "platform/view/Window.h"

namespace platform {

namespace {

// Room between the content and the bezel's sides, and between an image and a title beside it.
float sidePadding(Button::BezelStyle style, ControlSize size)
{
    // The square styles and the help button use the same 2 points whatever the control size; only
    // the rounded bezel scales its padding.
    if (style != Button::BezelStyle::Rounded)
        return 2;
    return size == ControlSize::Regular ? 12 : size == ControlSize::Small ? 10 : 8;
}
constexpr float imageTitleGap = 4;

} // namespace

Button::Button(Rect frame)
    : Control(frame)
{
}

void Button::setBezelStyle(BezelStyle style)
{
    if (style == _bezelStyle)
        return;
    _bezelStyle = style;
    setNeedsDisplay();
}

void Button::setTitle(std::string title)
{
    if (title == _title)
        return;
    _title = std::move(title);
    setNeedsDisplay();
}

void Button::setAlternateTitle(std::string title)
{
    if (title == _alternateTitle)
        return;
    _alternateTitle = std::move(title);
    setNeedsDisplay();
}

void Button::setImage(std::shared_ptr<Image> image)
{
    // Unlike the titles, an image isn't compared with the old one: setting the same pointer again
    // still redraws.
    _image = std::move(image);
    setNeedsDisplay();
}

void Button::setAlternateImage(std::shared_ptr<Image> image)
{
    _alternateImage = std::move(image);
    setNeedsDisplay();
}

void Button::setState(State state)
{
    if (state == _state)
        return;
    _state = state;
    setNeedsDisplay();
}

void Button::setHighlighted(bool highlighted)
{
    if (highlighted == _highlighted)
        return;
    _highlighted = highlighted;
    setNeedsDisplay();
}

float Button::helpButtonDiameter(ControlSize size)
{
    switch (size) {
    case ControlSize::Regular:
        return 22;
    case ControlSize::Small:
        return 18;
    case ControlSize::Mini:
        return 15;
    }
    return 22;
}

std::string const& Button::currentTitle() const
{
    // Only the Toggle type swaps its title, and an empty alternate falls back to the normal one. A
    // PushOnPushOff button shows its on state through the bezel face alone.
    bool alternate = _type == Type::Toggle && isOn() && !_alternateTitle.empty();
    return alternate ? _alternateTitle : _title;
}

Image const* Button::currentImage() const
{
    bool alternate = _type == Type::Toggle && isOn() && _alternateImage;
    return alternate ? _alternateImage.get() : _image.get();
}

// The image and the title beside it, whichever of them there is.
Size Button::contentSize() const
{
    Size size;
    if (auto* image = currentImage())
        size = image->size();
    std::string const& title = currentTitle();
    if (!title.empty()) {
        Font f = font();
        // The gap counts only when an image came first. An image of 16 by 16 with a title 30.2
        // wide gives 16 + 4 + 31 = 51; the title alone gives 31. Rounding up keeps the last glyph
        // from being cut short.
        float gap = size.width > 0 ? imageTitleGap : 0;
        size.width += gap + std::ceil(f.sizeOfString(title).width);
        size.height = std::max(size.height, std::ceil(f.ascender() - f.descender()));
    }
    return size;
}

Size Button::fittingSize() const
{
    if (_bezelStyle == BezelStyle::HelpButton) {
        float diameter = helpButtonDiameter(controlSize());
        return Size {diameter, diameter};
    }
    Size content = contentSize();
    float padding = sidePadding(_bezelStyle, controlSize());
    if (_bezelStyle == BezelStyle::Rounded)
        return Size {
            // The bezel's usual height is a minimum: content taller than that less 4 makes the
            // button grow.
            content.width + 2 * padding, std::max(ControlLook::bezelHeight(controlSize()), content.height + 4)};
    // A square bezel around a title leaves a little more room beside it than around an image.
    float titleRoom = currentTitle().empty() ? 0 : 4;
    // A title 40 wide gives 40 + 2 * (2 + 4) = 52, while a 16 by 16 image without a title gives 20
    // by 20.
    return Size {content.width + 2 * (padding + titleRoom), content.height + 2 * padding};
}

float Button::bezelRadius() const
{
    switch (_bezelStyle) {
    case BezelStyle::Rounded:
        return 4;
    case BezelStyle::RegularSquare:
        return 2;
    case BezelStyle::ShadowlessSquare:
        return 0;
    case BezelStyle::HelpButton:
        return bounds().width() / 2;
    }
    return 0;
}

void Button::drawRect(GraphicsContext& context, Rect)
{
    if (_bezelStyle == BezelStyle::HelpButton) {
        drawHelpButton(context);
        return;
    }
    // The order decides which face wins: a disabled button looks disabled even when on, and a
    // press hides the on face until the highlight ends.
    auto face = !isEnabled() ? ControlLook::Face::Disabled
        : _highlighted       ? ControlLook::Face::Pressed
        : isOn()             ? ControlLook::Face::On
                             : ControlLook::Face::Normal;
    ControlLook::drawBezel(context, bounds(), bezelRadius(), face);
    drawContent(context, bounds().insetBy(sidePadding(_bezelStyle, controlSize()), 0));
}

// A circle with a question mark, the face showing the press.
void Button::drawHelpButton(GraphicsContext& context) const
{
    // The smaller side sets the diameter and the circle is centred, so a frame of 30 by 22 gets a
    // circle of 22 with 4 free on each side.
    float diameter = std::min(bounds().width(), bounds().height());
    Rect circle(bounds().midX() - diameter / 2, bounds().midY() - diameter / 2, diameter, diameter);
    auto face = !isEnabled() ? ControlLook::Face::Disabled
        : _highlighted       ? ControlLook::Face::Pressed
                             : ControlLook::Face::Normal;
    ControlLook::drawBezel(context, circle, diameter / 2, face);
    // The mark takes the control font's family but scales with the circle: 22 * 0.65 = 14.3,
    // rounded to 14.
    Font mark(font().familyName(), std::round(diameter * 0.65f));
    ControlLook::drawString(context, "?", circle, mark, ControlLook::textColor(isEnabled()), TextAlignment::Center);
}

// The image (at its own size) and the title beside it, centred together.
void Button::drawContent(GraphicsContext& context, Rect area) const
{
    Size content = contentSize();
    // Rounding puts the image and the title on whole coordinates. Content wider than the area
    // starts left of it, as nothing is clamped here.
    float x = std::round(area.midX() - content.width / 2);
    if (auto* image = currentImage()) {
        Size size = image->size();
        Rect placed(x, std::round(area.midY() - size.height / 2), size.width, size.height);
        context.drawImage(*image, placed, CompositingOperation::SourceOver, isEnabled() ? 1.0f : 0.5f);
        x += size.width + imageTitleGap;
    }
    std::string const& title = currentTitle();
    if (title.empty())
        return;
    // The title's line runs from behind the image to the area's right edge; left alignment keeps
    // it next to the image, since x already centres the pair.
    Rect line(x, area.minY(), area.maxX() - x, area.height());
    ControlLook::drawString(context, title, line, font(), ControlLook::textColor(isEnabled()), TextAlignment::Left);
}

void Button::performClick()
{
    if (!isEnabled())
        return;
    // The state must change first: valueChangedByUser reads it through doubleValue() to set the
    // bound model. It may also end the button's life, so nothing may touch the button after it.
    if (togglesState())
        setState(isOn() ? State::Off : State::On);
    valueChangedByUser();
}

// Follows the mouse until the release: highlighted while inside, clicked when released inside.
void Button::mouseDown(Event const& event)
{
    auto* tracking = window();
    if (!isEnabled() || !tracking)
        return;
    // Events handled in the loop, the end of text editing or the action may drop the last other
    // reference to the button; this one keeps it valid until the method returns.
    auto keepAlive = shared_from_this();
    auto inside
        = [this](Event const& e) { return mouseInRect(convertPointFromView(e.locationInWindow(), nullptr), bounds()); };
    setHighlighted(inside(event));
    ModalLoop loop(*tracking);
    for (;;) {
        Event next = loop.nextEventMatchingMask(leftMouseUpMask | leftMouseDraggedMask);
        // Updated before the test for the release, so that the place of the release itself, not
        // that of the last drag, decides whether it was a click.
        setHighlighted(inside(next));
        if (next.type() == EventType::LeftMouseUp)
            break;
    }
    // Read before the highlight is cleared, which comes before the action so that the button isn't
    // left looking pressed while the action runs.
    bool clicked = _highlighted;
    setHighlighted(false);
    if (!clicked)
        return;
    endEditingInWindow();
    // Checks isEnabled() again, so a button that was disabled during the press or by the end of
    // editing sends nothing.
    performClick();
}

} // namespace platform
