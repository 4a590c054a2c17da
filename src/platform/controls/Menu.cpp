/*
 * Keeps the list of items and each item's pointer back to its menu in step. Adding and removing
 * both update the pointer and the list first and notify last, so a listener such as PopUpButton
 * sees the finished list.
 */
#include "platform/controls/Menu.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

Menu::Menu(std::string title)
    : _title(std::move(title))
{
}

Menu::~Menu()
{
    // Items kept elsewhere must not point back here.
    for (auto& item : _items)
        item->_menu = nullptr;
}

MenuItem* Menu::itemAtIndex(int index) const
{
    return index >= 0 && index < numberOfItems() ? _items[std::size_t(index)].get() : nullptr;
}

int Menu::indexOfItem(MenuItem const* item) const
{
    auto found = std::find_if(_items.begin(), _items.end(), [item](auto const& i) { return i.get() == item; });
    return found == _items.end() ? -1 : int(found - _items.begin());
}

int Menu::indexOfItemWithTitle(std::string const& title) const
{
    // With duplicate titles the first one in the list is found.
    auto found = std::find_if(_items.begin(), _items.end(), [&](auto const& i) { return i->title() == title; });
    return found == _items.end() ? -1 : int(found - _items.begin());
}

void Menu::addItem(std::shared_ptr<MenuItem> item)
{
    insertItem(std::move(item), numberOfItems());
}

void Menu::insertItem(std::shared_ptr<MenuItem> item, int index)
{
    // Both checks come before any change, so a throw leaves the item and the list as they were.
    // The item must not be null.
    if (item->_menu)
        throw std::logic_error("menu item \"" + item->title() + "\" is already in a menu");
    if (index < 0 || index > numberOfItems())
        throw std::out_of_range("menu index " + std::to_string(index) + " is out of range");
    item->_menu = this;
    _items.insert(_items.begin() + index, std::move(item));
    _changed.notify();
}

MenuItem& Menu::addItemWithTitle(std::string title, MenuItem::Action action, std::string keyEquivalent)
{
    auto item = MenuItem::make(std::move(title), std::move(action), std::move(keyEquivalent));
    // Taken before the pointer is moved away; the reference stays good while the item is in the
    // list.
    auto& added = *item;
    addItem(std::move(item));
    return added;
}

void Menu::removeItemAtIndex(int index)
{
    if (index < 0 || index >= numberOfItems())
        throw std::out_of_range("menu index " + std::to_string(index) + " is out of range");
    // Cleared before the erase, which may destroy the item.
    _items[std::size_t(index)]->_menu = nullptr;
    _items.erase(_items.begin() + index);
    _changed.notify();
}

void Menu::removeAllItems()
{
    if (_items.empty())
        return;
    for (auto& item : _items)
        item->_menu = nullptr;
    _items.clear();
    _changed.notify();
}

} // namespace platform
