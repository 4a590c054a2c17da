#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/panels/Sheet.h"

namespace platform {

class AlertPanel;
class Button;

// An alert shown as a sheet of a window: a message, an informative text and buttons. The first button is the
// default (Return or Enter); with more than one, the last one is the cancel button (Escape). The answer is the
// index of the button pressed, heard once, after the sheet has gone. Main thread only.
class AlertSheet : public Sheet {
    struct Private { };

public:
    using Completion = std::function<void(int buttonIndex)>;
    struct Content {
        std::string messageText;
        std::string informativeText;
        // One titled "OK" when there are none.
        std::vector<std::string> buttonTitles;
    };

    // None, and nothing shown, when the window has a sheet already.
    static std::shared_ptr<AlertSheet> beginAlertSheet(Window& window, Content content, Completion done);
    AlertSheet(Private, Content const& content, Completion done);

    AlertPanel& alertPanel() const;
    Button& button(std::size_t index) const;
    // What pressing a button does: the sheet goes, then the answer goes out.
    void pressButton(int index);

    void keyDown(Event const& event) override;

private:
    Completion _done;
};

} // namespace platform
