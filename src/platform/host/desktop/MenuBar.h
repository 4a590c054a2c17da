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

class Document;
class EventDelivery;
class Window;

// The menus of one desktop window. The File menu makes and opens documents and saves, reverts and closes the
// window's own; Quit asks the application. The Edit menu's commands (Undo, Redo, Cut, Copy, Paste, Delete, Select
// All) go to the window's first responder and along the responder chain: a text field while it edits, else the
// window's undo manager, which titles Undo and Redo by its action names ("Undo Flip"). The Help menu opens the help
// book. Each window has its own menu bar, so its items act on the window they are in. Belongs to the Qt window.
// Main thread only.
class MenuBar final : public QObject {
public:
    MenuBar(Window& window, QMainWindow& widget, EventDelivery& delivery, std::function<void()> quit);

    // Reads titles and enabled states from the responder chain and the document again.
    void refresh();
    // The window is going away; the menu bar goes with its Qt window, later, and does nothing until then.
    void detach();

private:
    struct EditItem {
        EditCommand command;
        char const* title;
        QAction* action;
    };
    void addFileMenu(QMainWindow& widget, std::function<void()> quit);
    void addEditMenu(QMainWindow& widget);
    void addHelpMenu(QMainWindow& widget);
    void addEditItem(QMenu& menu, EditCommand command, char const* title, QKeySequence shortcut);
    QAction* addItem(QMenu& menu, char const* title, QKeySequence shortcut, std::function<void()> perform);
    QAction* addDocumentItem(
        QMenu& menu, char const* title, QKeySequence shortcut, std::function<void(Document&)> perform);
    Document* document() const;
    // Not in the middle of a gesture: the modal loop still works on what the command would change.
    void performWhenIdle(std::function<void()> const& perform);

    Window* _window;
    EventDelivery& _delivery;
    std::vector<EditItem> _editItems;
    std::vector<QAction*> _documentItems;
    QAction* _revertItem = nullptr;
    // The menus follow every change that an event, a timer or a menu command makes.
    Subscription _cycleEnd;
};

} // namespace platform
