#pragma once

#include <memory>

#include "platform/controls/Control.h"

namespace platform {
class Button;
}

// Buttons that several block kinds carry.
namespace util {

// A new round help button of the control size, with empty titles, sized to fit, at the origin. The caller
// places it and gives it its action.
std::shared_ptr<platform::Button> helpButtonWithControlSize(platform::ControlSize size);

} // namespace util
