#pragma once

#include <QObject>
#include <functional>
#include <utility>
#include <vector>

#include "platform/event/EditCommand.h"
#include "platform/notify/Subscription.h"

class QAction;
class QMainWindow;
class QMenu;

namespace platform {

class EventDelivery;
class Window;

// The menus of one desktop window: Quit, and the Edit menu (Undo, Redo, Cut, Copy, Paste, Select All), whose
// commands go to the window's first responder and along the responder chain: a text field while it edits, else
// the window's undo manager, which titles Undo and Redo by its action names ("Undo Flip"). Each window has its own
// menu bar, so its items act on the window they are in. Belongs to the Qt window. Main thread only.
class MenuBar final : public QObject {
public:
    MenuBar(Window& window, QMainWindow& widget, EventDelivery& delivery, std::function<void()> quit);

    // Reads titles and enabled states from the responder chain again.
    void refresh();
    // The window is going away; the menu bar goes with its Qt window, later, and does nothing until then.
    void detach();

private:
    struct EditItem {
        EditCommand command;
        char const* title;
        QAction* action;
    };
    void addEditItem(QMenu& menu, EditCommand command, char const* title, QKeySequence shortcut);
    void perform(EditCommand command);

    Window* _window;
    EventDelivery& _delivery;
    std::vector<EditItem> _editItems;
    // The menus follow every change that an event, a timer or a menu command makes.
    Subscription _cycleEnd;
};

} // namespace platform
