#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/ChangeSignal.h"
#include "platform/controls/MenuItem.h"

namespace platform {

// An ordered list of menu items, as a pop-up button shows it. Main thread only.
class Menu {
public:
    explicit Menu(std::string title = {});
    ~Menu();
    Menu(Menu const&) = delete;
    Menu& operator=(Menu const&) = delete;
    static std::shared_ptr<Menu> make(std::string title = {}) { return std::make_shared<Menu>(std::move(title)); }

    std::string const& title() const { return _title; }
    std::vector<std::shared_ptr<MenuItem>> const& items() const { return _items; }
    int numberOfItems() const { return int(_items.size()); }
    // nullptr outside the list.
    MenuItem* itemAtIndex(int index) const;
    // -1 when the item isn't in the menu.
    int indexOfItem(MenuItem const* item) const;
    int indexOfItemWithTitle(std::string const& title) const;

    // An item already in a menu is a programming error (std::logic_error).
    void addItem(std::shared_ptr<MenuItem> item);
    void insertItem(std::shared_ptr<MenuItem> item, int index);
    MenuItem& addItemWithTitle(std::string title, MenuItem::Action action = {}, std::string keyEquivalent = {});
    void removeItemAtIndex(int index);
    void removeAllItems();

    // Fires when items come, go or change their title or enabled state.
    ChangeSignal& changed() { return _changed; }

private:
    std::string _title;
    std::vector<std::shared_ptr<MenuItem>> _items;
    ChangeSignal _changed;
};

} // namespace platform
