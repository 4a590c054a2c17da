#pragma once

#include "platform/event/Event.h"
#include "platform/geometry/Geometry.h"

namespace platform {

class PopUpButton;

// The open menu of a pop-up button: shown over the window's content with the selected item over the button,
// it follows the mouse and the keys until an item is chosen or the menu is dismissed. Main thread only.
//
// Press, drag to an item and release chooses it; a click leaves the menu open for a second click. Up and Down
// move the highlight, Return chooses it, Escape or a press outside the menu dismisses it.
class PopUpMenuSession {
public:
    enum class Outcome { Chosen, Dismissed };

    explicit PopUpMenuSession(PopUpButton& button)
        : _button(button)
    {
    }
    PopUpMenuSession(PopUpMenuSession const&) = delete;
    PopUpMenuSession& operator=(PopUpMenuSession const&) = delete;

    // Runs from the press that opened the menu until it closes.
    Outcome exec(Event const& mouseDown);
    // The index of the chosen item, after Outcome::Chosen.
    int chosenIndex() const { return _highlighted; }

    // Where the open menu of a button shows, and one of its items, in window coordinates.
    static Rect menuRectInWindow(PopUpButton const& button);
    static Rect itemRectInWindow(PopUpButton const& button, int index);
    static float rowHeight(PopUpButton const& button);

private:
    enum class Step { Continue, Choose, Dismiss };
    Step handle(Event const& event);
    Step handleMouse(Event const& event);
    Step handleKey(Event const& event);
    int itemAt(Point pointInWindow) const;
    bool isChoosable(int index) const;
    void highlight(int index);
    void moveHighlight(int direction);

    PopUpButton& _button;
    class MenuView;
    MenuView* _view = nullptr;
    int _highlighted = -1;
    bool _dragged = false;
    bool _clickMode = false;
};

} // namespace platform
