#pragma once

#include <memory>

#include "platform/panels/Alert.h"
#include "platform/panels/Sheet.h"

namespace platform {

class AlertPanel;
class Button;

// An alert shown as a sheet of a window: its message, informative text and buttons. The first button is the
// default (Return or Enter); with more than one, the last one is the cancel button (Escape). The answer is the
// index of the button pressed, heard once, after the sheet has gone. Main thread only.
class AlertSheet : public Sheet {
    struct Private { };

public:
    // None, and nothing shown, when the window has a sheet already.
    static std::shared_ptr<AlertSheet> beginAlertSheet(Alert const& alert, Window& window, Alert::Completion done);
    AlertSheet(Private, Alert const& alert, Alert::Completion done);

    AlertPanel& alertPanel() const;
    Button& button(std::size_t index) const;
    // What pressing a button does: the sheet goes, then the answer goes out.
    void pressButton(int index);

    void keyDown(Event const& event) override;

private:
    Alert::Completion _done;
};

} // namespace platform
