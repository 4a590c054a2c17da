/*
 * Holds a menu entry's state and notifies its menu when the title or enabled state really changes.
 */
#include "platform/controls/MenuItem.h"

#include "platform/controls/Menu.h"

namespace platform {

MenuItem::MenuItem(std::string title, Action action, std::string keyEquivalent)
    : _title(std::move(title))
    , _action(std::move(action))
    , _keyEquivalent(std::move(keyEquivalent))
{
}

void MenuItem::setTitle(std::string title)
{
    if (title == _title)
        return;
    _title = std::move(title);
    changed();
}

void MenuItem::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    changed();
}

bool MenuItem::sendAction()
{
    if (!_action)
        return false;
    // Running a copy keeps the callable alive even if the action calls setAction on this item.
    auto action = _action;
    action(*this);
    return true;
}

void MenuItem::changed()
{
    if (_menu)
        _menu->changed().notify();
}

} // namespace platform
