#include "platform/host/desktop/MenuBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include "platform/host/desktop/EventDelivery.h"
#include "platform/runloop/RunLoop.h"
#include "platform/undo/UndoManager.h"
#include "platform/view/Window.h"

namespace platform {

namespace {

// Action names are the user's words: an ampersand in them is no mnemonic.
QString menuText(std::string const& title)
{
    return QString::fromStdString(title).replace('&', "&&");
}

} // namespace

MenuBar::MenuBar(Window& window, QMainWindow& widget, EventDelivery& delivery, std::function<void()> quit)
    : QObject(&widget)
    , _window(&window)
    , _delivery(delivery)
{
    auto* bar = widget.menuBar();
    auto* file = bar->addMenu("&File");
    auto* quitItem = file->addAction("&Quit Brim Tone");
    quitItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quitItem, &QAction::triggered, this, [quit = std::move(quit)] { quit(); });

    auto* edit = bar->addMenu("&Edit");
    _undo = edit->addAction("Undo");
    _undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(_undo, &QAction::triggered, this, [this] { perform(&UndoManager::undo, &UndoManager::canUndo); });
    _redo = edit->addAction("Redo");
    _redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(_redo, &QAction::triggered, this, [this] { perform(&UndoManager::redo, &UndoManager::canRedo); });
    connect(edit, &QMenu::aboutToShow, this, &MenuBar::refresh);

    auto& center = NotificationCenter::defaultCenter();
    auto refreshAll = [this](Notification const&) { refresh(); };
    _closedGroup = center.addObserver(UndoManager::didCloseUndoGroupNotification, nullptr, refreshAll);
    _undid = center.addObserver(UndoManager::didUndoChangeNotification, nullptr, refreshAll);
    _redid = center.addObserver(UndoManager::didRedoChangeNotification, nullptr, refreshAll);
    refresh();
}

void MenuBar::detach()
{
    _window = nullptr;
    _closedGroup.reset();
    _undid.reset();
    _redid.reset();
}

void MenuBar::refresh()
{
    if (!_window)
        return;
    auto* manager = _window->undoManager();
    _undo->setText(menuText(manager ? manager->undoMenuItemTitle() : "Undo"));
    _undo->setEnabled(manager && manager->canUndo());
    _redo->setText(menuText(manager ? manager->redoMenuItemTitle() : "Redo"));
    _redo->setEnabled(manager && manager->canRedo());
}

void MenuBar::perform(void (UndoManager::*step)(), bool (UndoManager::*possible)() const)
{
    // Not in the middle of a gesture: the modal loop still works on what the step would change.
    if (!_window || _delivery.isWaiting() || _window->isTakingEvents())
        return;
    RunLoop::main().performCycle([&] {
        if (auto* manager = _window->undoManager(); manager && (manager->*possible)())
            (manager->*step)();
    });
    refresh();
}

} // namespace platform
