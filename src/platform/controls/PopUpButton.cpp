/*
 * Keeps a selection in step with a menu that can change underneath it, and turns a press into a
 * choice. Both setMenu and the menu's change signal lead to menuDidChange, which repairs the
 * selection and asks for a redraw. A press runs a PopUpMenuSession to its end; then
 * chooseItemAtIndex selects the item, pushes the value to the binding and sends an action, in that
 * order. Selecting by index or title alone does neither of the last two.
 */
#include "platform/controls/PopUpButton.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/ControlLook.h"
#include "platform/controls/PopUpMenuSession.h"
#include "platform/graphics/GraphicsStateSaver.h"

namespace platform {

namespace {

// Two small chevrons, one up and one down, centred on a point.
void drawArrows(GraphicsContext& context, Point centre, Color const& color)
{
    // The direction mirrors the chevron about the centre: its ends lie 2 points away and its tip
    // 5.
    for (float direction : {1.0f, -1.0f}) {
        BezierPath chevron;
        chevron.moveToPoint(Point {centre.x - 3, centre.y + direction * 2});
        chevron.lineToPoint(Point {centre.x, centre.y + direction * 5});
        chevron.lineToPoint(Point {centre.x + 3, centre.y + direction * 2});
        chevron.setLineWidth(1.5f);
        context.stroke(chevron, color);
    }
}

} // namespace

PopUpButton::PopUpButton(Rect frame)
    : Control(frame)
{
    setMenu(Menu::make());
}

void PopUpButton::setMenu(std::shared_ptr<Menu> menu)
{
    _menu = std::move(menu);
    // The connection ends with the pop-up, so the slot never outlives it.
    _menuObservation = _menu->changed().connect([this] { menuDidChange(); });
    // Dropping the old selection makes menuDidChange pick the new menu's first item. The menu must
    // not be null.
    _selectedItem.reset();
    menuDidChange();
}

MenuItem& PopUpButton::addItemWithTitle(std::string title)
{
    return _menu->addItemWithTitle(std::move(title));
}

std::vector<std::string> PopUpButton::itemTitles() const
{
    std::vector<std::string> titles;
    for (auto const& item : _menu->items())
        titles.push_back(item->title());
    return titles;
}

void PopUpButton::selectItemAtIndex(int index)
{
    auto* item = _menu->itemAtIndex(index);
    // Also ends the call when there is neither an item at the index nor a selection, as in an
    // empty menu.
    if (item == _selectedItem.get())
        return;
    _selectedItem = item ? _menu->items()[std::size_t(index)] : nullptr;
    setNeedsDisplay();
}

bool PopUpButton::selectItemWithTitle(std::string const& title)
{
    int index = _menu->indexOfItemWithTitle(title);
    if (index < 0)
        return false;
    selectItemAtIndex(index);
    return true;
}

std::string PopUpButton::titleOfSelectedItem() const
{
    return _selectedItem ? _selectedItem->title() : std::string();
}

// A selected item that left the menu gives way to the first one, and so does no selection in a non-empty menu.
void PopUpButton::menuDidChange()
{
    // No selection looks up a null item, which isn't in the list, so it takes the same path as an
    // item that was removed.
    if (_menu->indexOfItem(_selectedItem.get()) < 0) {
        _selectedItem.reset();
        selectItemAtIndex(0);
    }
    setNeedsDisplay();
}

void PopUpButton::mouseDown(Event const& event)
{
    if (!isEnabled() || !window() || numberOfItems() == 0)
        return;
    // The session handles events before it returns, and the code they run may drop the last other
    // reference to the pop-up.
    auto keepAlive = shared_from_this();
    _menuOpen = true;
    setNeedsDisplay();
    PopUpMenuSession session(*this);
    auto outcome = session.exec(event);
    _menuOpen = false;
    setNeedsDisplay();
    if (outcome != PopUpMenuSession::Outcome::Chosen)
        return;
    endEditingInWindow();
    chooseItemAtIndex(session.chosenIndex());
}

void PopUpButton::chooseItemAtIndex(int index)
{
    if (!itemAtIndex(index))
        return;
    // A shared copy, because pushing the value may run code that takes the item out of the menu
    // before its action is sent.
    auto item = _menu->items()[std::size_t(index)];
    selectItemAtIndex(index);
    // When the push answers false, no action is sent, though the new selection stays.
    if (!pushValueToBinding())
        return;
    if (!item->sendAction())
        sendAction();
}

Size PopUpButton::fittingSize() const
{
    float widest = 0;
    Font f = font();
    for (auto const& item : _menu->items())
        widest = std::max(widest, std::ceil(f.sizeOfString(item->title()).width));
    // A widest title of 50.2 points counts as 51, giving a width of 8 + 51 + 8 + 18 = 85.
    return Size {titleInset() + widest + titleInset() + arrowAreaWidth(), ControlLook::bezelHeight(controlSize())};
}

void PopUpButton::drawRect(GraphicsContext& context, Rect)
{
    auto face = !isEnabled() ? ControlLook::Face::Disabled
        : _menuOpen          ? ControlLook::Face::Pressed
                             : ControlLook::Face::Normal;
    ControlLook::drawBezel(context, bounds(), 4, face);
    Color text = ControlLook::textColor(isEnabled());
    Rect titleArea(
        titleInset(), 0, std::max(0.0f, bounds().width() - titleInset() - arrowAreaWidth()), bounds().height());
    {
        // The clip keeps a long title off the arrows; the saver's scope ends before they are
        // drawn, so the clip doesn't cut them.
        GraphicsStateSaver saved(context);
        context.clipToRect(titleArea);
        ControlLook::drawString(context, titleOfSelectedItem(), titleArea, font(), text, TextAlignment::Left);
    }
    drawArrows(context, Point {bounds().maxX() - arrowAreaWidth() / 2, bounds().midY()}, text);
}

} // namespace platform
