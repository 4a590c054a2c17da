#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/view/View.h"

namespace platform {

class Button;

// The face of an alert: its message, the informative text wrapped below it, and a row of buttons at the bottom
// right, the first (the default) rightmost and ringed. The panel takes the size its texts need. Main thread only.
class AlertPanel : public View {
public:
    static constexpr float width = 440;

    AlertPanel(std::string messageText, std::string informativeText, std::vector<std::string> const& buttonTitles);

    std::string const& messageText() const { return _messageText; }
    // In the order of the titles.
    std::vector<std::shared_ptr<Button>> const& buttons() const { return _buttons; }
    // The informative text as it is broken into lines.
    std::vector<std::string> const& informativeLines() const { return _informativeLines; }

    void drawRect(GraphicsContext& context, Rect dirtyRect) override;

private:
    float layoutButtons();

    std::string _messageText;
    std::vector<std::string> _informativeLines;
    std::vector<std::shared_ptr<Button>> _buttons;
    Font _messageFont;
    Font _informativeFont;
};

} // namespace platform
