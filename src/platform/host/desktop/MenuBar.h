#pragma once

#include <QObject>
#include <functional>

#include "platform/notify/NotificationCenter.h"

class QAction;
class QMainWindow;

namespace platform {

class EventDelivery;
class UndoManager;
class Window;

// The menus of one desktop window: Quit, and Undo and Redo on the window's undo manager, titled by its action
// names ("Undo Flip"). Each window has its own menu bar, so its items act on the window they are in.
// Belongs to the Qt window. Main thread only.
class MenuBar final : public QObject {
public:
    MenuBar(Window& window, QMainWindow& widget, EventDelivery& delivery, std::function<void()> quit);

    // Reads titles and enabled states from the undo manager again.
    void refresh();
    // The window is going away; the menu bar goes with its Qt window, later, and does nothing until then.
    void detach();

private:
    void perform(void (UndoManager::*step)(), bool (UndoManager::*possible)() const);

    Window* _window;
    EventDelivery& _delivery;
    QAction* _undo;
    QAction* _redo;
    NotificationCenter::Observation _closedGroup;
    NotificationCenter::Observation _undid;
    NotificationCenter::Observation _redid;
};

} // namespace platform
