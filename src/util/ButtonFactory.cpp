/*
 * Builds the help button; it is sized to fit last, after the bezel, titles and control size have
 * been set.
 */
#include "util/ButtonFactory.h"

#include "platform/controls/Button.h"

namespace util {

std::shared_ptr<platform::Button> helpButtonWithControlSize(platform::ControlSize size)
{
    auto button = platform::Button::make(platform::Rect());
    button->setBezelStyle(platform::Button::BezelStyle::HelpButton);
    button->setTitle("");
    button->setAlternateTitle("");
    button->setControlSize(size);
    button->sizeToFit();
    return button;
}

} // namespace util
