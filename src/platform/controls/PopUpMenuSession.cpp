/*
 * Shows a pop-up's menu inside its window and follows the mouse and keys until an item is chosen
 * or the menu is dismissed. exec adds a MenuView to the content view and feeds events to handle,
 * whose Step says whether to go on. Drawing and hit testing both take their rows from
 * itemRectInWindow, so what is highlighted is what lies under the mouse. The session reports an
 * outcome and leaves selecting and sending actions to the pop-up.
 */
#include "platform/controls/PopUpMenuSession.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/ControlLook.h"
#include "platform/controls/PopUpButton.h"
#include "platform/event/ModalLoop.h"
#include "platform/view/Window.h"

namespace platform {

namespace {
constexpr float menuPadding = 4;
// Left of the titles: the column of the selected item's check mark.
constexpr float checkColumn = 20;
constexpr float titleEnd = 12;
// The loop asks for these kinds of event alone, so a new case in handle needs its mask here too.
constexpr EventMask sessionMask
    = leftMouseDownMask | leftMouseUpMask | leftMouseDraggedMask | mouseMovedMask | keyDownMask;
} // namespace

// The open menu on the screen: its items, the highlighted one and a mark at the selected one.
class PopUpMenuSession::MenuView : public View {
public:
    explicit MenuView(PopUpButton const& button)
        : _button(button)
    {
    }

    int highlighted() const { return _highlighted; }
    void setHighlighted(int index)
    {
        if (index == _highlighted)
            return;
        _highlighted = index;
        setNeedsDisplay();
    }

    void drawRect(GraphicsContext& context, Rect) override
    {
        context.fillRect(bounds(), ControlLook::backgroundColor());
        context.frameRect(bounds(), ControlLook::borderColor(true));
        Font font = _button.font();
        for (int i = 0; i < _button.numberOfItems(); ++i)
            drawItem(context, i, font);
    }

private:
    void drawItem(GraphicsContext& context, int index, Font const& font)
    {
        auto* item = _button.itemAtIndex(index);
        // The row is worked out in window coordinates and converted to the view's own. The inset
        // keeps the highlight off the border at both sides.
        Rect row = convertRectFromView(itemRectInWindow(_button, index), nullptr).insetBy(1, 0);
        bool highlighted = index == _highlighted;
        if (highlighted)
            context.fillRect(row, ControlLook::accentColor());
        Color text = highlighted ? Color::whiteColor() : ControlLook::textColor(item->isEnabled());
        if (index == _button.indexOfSelectedItem())
            drawCheckMark(context, Point {row.minX() + checkColumn / 2, row.midY()}, text);
        Rect title(row.minX() + checkColumn, row.minY(), row.width() - checkColumn, row.height());
        ControlLook::drawString(context, item->title(), title, font, text, TextAlignment::Left);
    }

    static void drawCheckMark(GraphicsContext& context, Point centre, Color const& color)
    {
        BezierPath check;
        check.moveToPoint(Point {centre.x - 4, centre.y});
        check.lineToPoint(Point {centre.x - 1, centre.y - 3});
        check.lineToPoint(Point {centre.x + 4, centre.y + 4});
        check.setLineWidth(1.5f);
        context.stroke(check, color);
    }

    // A reference, so the pop-up must outlive the view; PopUpButton::mouseDown holds it during the
    // session.
    PopUpButton const& _button;
    int _highlighted = -1;
};

float PopUpMenuSession::rowHeight(PopUpButton const& button)
{
    switch (button.controlSize()) {
    case ControlSize::Regular:
        return 20;
    case ControlSize::Small:
        return 17;
    case ControlSize::Mini:
        return 14;
    }
    return 20;
}

Rect PopUpMenuSession::menuRectInWindow(PopUpButton const& button)
{
    Rect b = button.convertRectToView(button.bounds(), nullptr);
    float row = rowHeight(button);
    // Three regular rows take 3 * 20 + 2 * 4 = 68 points.
    float height = float(button.numberOfItems()) * row + 2 * menuPadding;
    // The titles line up with the button's, the check marks standing out to the left.
    float shift = checkColumn - PopUpButton::titleInset();
    // Adding the shift keeps the right edges level when the titles are short; a longer title
    // widens the menu to the right.
    float width = b.width() + shift;
    Font font = button.font();
    for (int i = 0; i < button.numberOfItems(); ++i) {
        float title = std::ceil(font.sizeOfString(button.itemAtIndex(i)->title()).width);
        width = std::max(width, checkColumn + title + titleEnd);
    }
    // With nothing selected, the first row is the one laid over the button.
    int selected = std::max(0, button.indexOfSelectedItem());
    // The selected item's row lies over the button.
    float top = b.midY() + row / 2 + menuPadding + float(selected) * row;
    Rect menu(b.minX() - shift, top - height, width, height);
    if (auto* window = button.window()) {
        Size area = window->contentRect().size;
        // The inner min pulls the right edge into the window and the outer max has the last word,
        // so a menu wider than the window starts at 0.
        menu.origin.x = std::max(0.0f, std::min(menu.minX(), area.width - width));
        // A menu taller than the window shows its top.
        menu.origin.y = std::max(std::min(0.0f, area.height - height), std::min(menu.minY(), area.height - height));
    }
    return menu;
}

Rect PopUpMenuSession::itemRectInWindow(PopUpButton const& button, int index)
{
    Rect menu = menuRectInWindow(button);
    float row = rowHeight(button);
    // Rows count down from the top, and a rect's origin is its bottom edge, hence index + 1.
    return Rect(menu.minX(), menu.maxY() - menuPadding - float(index + 1) * row, menu.width(), row);
}

PopUpMenuSession::Outcome PopUpMenuSession::exec(Event const&)
{
    auto* window = _button.window();
    auto* content = window ? window->contentView() : nullptr;
    if (!content || _button.numberOfItems() == 0)
        return Outcome::Dismissed;
    auto view = std::make_shared<MenuView>(_button);
    view->setFrame(content->convertRectFromView(menuRectInWindow(_button), nullptr));
    content->addSubview(view);
    // The destructor takes the view off the window on each way out of exec, an exception included.
    struct Removal {
        std::shared_ptr<MenuView> view;
        ~Removal() { view->removeFromSuperview(); }
    } removal {view};
    // Must be set before the first highlight, which goes through this pointer.
    _view = view.get();
    highlight(_button.indexOfSelectedItem());
    ModalLoop loop(*window);
    for (;;) {
        switch (handle(loop.nextEventMatchingMask(sessionMask))) {
        case Step::Choose:
            return Outcome::Chosen;
        case Step::Dismiss:
            return Outcome::Dismissed;
        case Step::Continue:
            break;
        }
    }
}

PopUpMenuSession::Step PopUpMenuSession::handle(Event const& event)
{
    return event.type() == EventType::KeyDown ? handleKey(event) : handleMouse(event);
}

PopUpMenuSession::Step PopUpMenuSession::handleMouse(Event const& event)
{
    Point point = event.locationInWindow();
    int index = itemAt(point);
    switch (event.type()) {
    case EventType::LeftMouseDragged:
        // From now on a release counts as a choice or a dismissal, not as the end of the opening
        // click.
        _dragged = true;
        highlight(isChoosable(index) ? index : -1);
        return Step::Continue;
    case EventType::MouseMoved:
        highlight(isChoosable(index) ? index : -1);
        return Step::Continue;
    case EventType::LeftMouseDown:
        if (!menuRectInWindow(_button).containsPoint(point))
            return Step::Dismiss;
        // A press inside the menu arms the next release, so pressing and letting go on an enabled
        // item chooses it.
        _dragged = true;
        highlight(isChoosable(index) ? index : -1);
        return Step::Continue;
    case EventType::LeftMouseUp:
        // The release of the click that opened the menu leaves it open.
        if (!_dragged && !_clickMode) {
            _clickMode = true;
            return Step::Continue;
        }
        // In one gesture, press, drag and release on an enabled item chooses it, and a release
        // elsewhere dismisses the menu. After an opening click, a release on a disabled item or
        // the padding leaves the menu open.
        if (isChoosable(index)) {
            highlight(index);
            return Step::Choose;
        }
        return _clickMode ? Step::Continue : Step::Dismiss;
    default:
        return Step::Continue;
    }
}

PopUpMenuSession::Step PopUpMenuSession::handleKey(Event const& event)
{
    switch (event.keyCode()) {
    case KeyCode::Escape:
        return Step::Dismiss;
    case KeyCode::UpArrow:
        moveHighlight(-1);
        return Step::Continue;
    case KeyCode::DownArrow:
        moveHighlight(1);
        return Step::Continue;
    case KeyCode::Return:
        // The check is needed because exec highlights the selected item without asking whether it
        // is enabled.
        return isChoosable(_highlighted) ? Step::Choose : Step::Continue;
    default:
        return event.characters() == " " && isChoosable(_highlighted) ? Step::Choose : Step::Continue;
    }
}

int PopUpMenuSession::itemAt(Point pointInWindow) const
{
    for (int i = 0; i < _button.numberOfItems(); ++i) {
        if (itemRectInWindow(_button, i).containsPoint(pointInWindow))
            return i;
    }
    // The padding above and below the rows belongs to no item.
    return -1;
}

bool PopUpMenuSession::isChoosable(int index) const
{
    // An index of -1 gives a null item, so callers can pass on a miss from itemAt unchecked.
    auto* item = _button.itemAtIndex(index);
    return item && item->isEnabled();
}

void PopUpMenuSession::highlight(int index)
{
    // The session and the view each keep the index, so changes go through here to hold them equal.
    _highlighted = index;
    _view->setHighlighted(index);
}

// To the next enabled item in the direction; the highlight stays when there is none.
void PopUpMenuSession::moveHighlight(int direction)
{
    int count = _button.numberOfItems();
    // Without a highlight the search starts just outside the list: down tries item 0 first, up
    // tries the last. From item 0 with item 1 disabled, down lands on item 2; at either end it
    // stops without wrapping round.
    int index = _highlighted < 0 ? (direction > 0 ? -1 : count) : _highlighted;
    for (index += direction; index >= 0 && index < count; index += direction) {
        if (isChoosable(index)) {
            highlight(index);
            return;
        }
    }
}

} // namespace platform
