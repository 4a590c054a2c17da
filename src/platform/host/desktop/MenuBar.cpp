#include "platform/host/desktop/MenuBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include "platform/host/desktop/EventDelivery.h"
#include "platform/runloop/RunLoop.h"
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
    addEditItem(*edit, EditCommand::Undo, "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    addEditItem(*edit, EditCommand::Redo, "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    edit->addSeparator();
    addEditItem(*edit, EditCommand::Cut, "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
    addEditItem(*edit, EditCommand::Copy, "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    addEditItem(*edit, EditCommand::Paste, "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    edit->addSeparator();
    addEditItem(*edit, EditCommand::SelectAll, "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(edit, &QMenu::aboutToShow, this, &MenuBar::refresh);

    _cycleEnd = RunLoop::main().observeCycleEnd([this] { refresh(); });
    refresh();
}

void MenuBar::addEditItem(QMenu& menu, EditCommand command, char const* title, QKeySequence shortcut)
{
    auto* action = menu.addAction(title);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, command] { perform(command); });
    _editItems.push_back({command, title, action});
}

void MenuBar::detach()
{
    _window = nullptr;
    _cycleEnd.reset();
}

// An item that nothing takes now is disabled, and its key goes to the views as a key press.
void MenuBar::refresh()
{
    if (!_window)
        return;
    for (auto const& item : _editItems) {
        auto state = _window->firstResponder()->menuItemState(item.command);
        item.action->setText(state.title.empty() ? QString(item.title) : menuText(state.title));
        item.action->setEnabled(state.enabled);
    }
}

void MenuBar::perform(EditCommand command)
{
    // Not in the middle of a gesture: the modal loop still works on what the command would change.
    if (!_window || _delivery.isWaiting() || _window->isTakingEvents())
        return;
    RunLoop::main().performCycle([&] { _window->firstResponder()->sendEditCommand(command); });
}

} // namespace platform
