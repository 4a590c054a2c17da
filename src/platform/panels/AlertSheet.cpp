/*
 * Shows an alert as a sheet and turns a click or a key into one answer. Buttons and keys both end
 * in pressButton, which takes the sheet down before it calls the completion. Sheet does the
 * attaching and detaching; the window it is attached to tells whether an answer is still due.
 */
#include "platform/panels/AlertSheet.h"

#include <utility>

#include "platform/controls/Button.h"
#include "platform/event/Event.h"
#include "platform/panels/AlertPanel.h"

namespace platform {

std::shared_ptr<AlertSheet> AlertSheet::beginAlertSheet(Alert const& alert, Window& window, Alert::Completion done)
{
    auto sheet = std::make_shared<AlertSheet>(Private {}, alert, std::move(done));
    auto const& buttons = sheet->alertPanel().buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setAction([weak = std::weak_ptr<AlertSheet>(sheet), i](Control&) {
            if (auto s = weak.lock())
                s->pressButton(static_cast<int>(i));
        });
    return sheet->beginSheet(window) ? sheet : nullptr;
}

AlertSheet::AlertSheet(Private, Alert const& alert, Alert::Completion done)
    : Sheet(std::make_shared<AlertPanel>(alert.messageText(), alert.informativeText(), alert.buttonTitles()))
    , _done(std::move(done))
{
}

AlertPanel& AlertSheet::alertPanel() const
{
    return static_cast<AlertPanel&>(panel());
}

Button& AlertSheet::button(std::size_t index) const
{
    return *alertPanel().buttons().at(index);
}

void AlertSheet::pressButton(int index)
{
    // A press after the sheet has gone is ignored.
    if (!window())
        return;
    // Detaching may drop the last other reference, and _done is still needed after it.
    auto keepAlive = shared_from_this();
    endSheet();
    // Emptied before the call, so a press from within done cannot answer twice.
    if (auto done = std::exchange(_done, nullptr))
        done(index);
}

void AlertSheet::keyDown(Event const& event)
{
    constexpr uint32_t commandKeys = ModifierFlag::Command | ModifierFlag::Control | ModifierFlag::Option;
    if (event.hasModifier(commandKeys))
        return;
    // With three buttons Escape presses index 2; with one it does nothing.
    auto count = static_cast<int>(alertPanel().buttons().size());
    if (event.keyCode() == KeyCode::Return)
        pressButton(0);
    else if (event.keyCode() == KeyCode::Escape && count > 1)
        pressButton(count - 1);
}

} // namespace platform
