#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/controls/Menu.h"

namespace platform {

// A button that shows the selected item of its menu and opens the menu when pressed. Choosing an item selects
// it, then the item sends its action, or the pop-up its own when the item has none. The "value" binding is
// the selected index. Main thread only.
class PopUpButton : public Control {
public:
    explicit PopUpButton(Rect frame = {});
    static std::shared_ptr<PopUpButton> make(Rect frame = {}) { return std::make_shared<PopUpButton>(frame); }

    Menu& menu() const { return *_menu; }
    // The first item becomes the selected one.
    void setMenu(std::shared_ptr<Menu> menu);
    MenuItem& addItemWithTitle(std::string title);
    void removeAllItems() { _menu->removeAllItems(); }
    int numberOfItems() const { return _menu->numberOfItems(); }
    MenuItem* itemAtIndex(int index) const { return _menu->itemAtIndex(index); }
    std::vector<std::string> itemTitles() const;

    // None only while the menu is empty.
    MenuItem* selectedItem() const { return _selectedItem.get(); }
    int indexOfSelectedItem() const { return _menu->indexOfItem(_selectedItem.get()); }
    // -1, or an item outside the menu, selects none.
    void selectItemAtIndex(int index);
    void selectItem(MenuItem const* item) { selectItemAtIndex(_menu->indexOfItem(item)); }
    bool selectItemWithTitle(std::string const& title);
    // As when the user chooses the item from the open menu: selects it, tells the binding and sends the action.
    // An index outside the menu chooses nothing.
    void chooseItemAtIndex(int index);
    // Empty when nothing is selected.
    std::string titleOfSelectedItem() const;
    // The selected item's tag; 0 when nothing is selected.
    int selectedTag() const { return _selectedItem ? _selectedItem->tag() : 0; }

    double doubleValue() const override { return indexOfSelectedItem(); }
    void setDoubleValue(double value) override { selectItemAtIndex(int(value)); }

    // While the menu is open.
    bool isMenuOpen() const { return _menuOpen; }
    void mouseDown(Event const& event) override;

    // As wide as the widest item with the arrows beside it.
    Size fittingSize() const override;
    // Where the title starts, and the width of the arrows at the right end.
    static float titleInset() { return 8; }
    static float arrowAreaWidth() { return 18; }
    void drawRect(GraphicsContext& context, Rect dirtyRect) override;

private:
    void menuDidChange();

    std::shared_ptr<Menu> _menu;
    std::shared_ptr<MenuItem> _selectedItem;
    ChangeSignal::Connection _menuObservation;
    bool _menuOpen = false;
};

} // namespace platform
