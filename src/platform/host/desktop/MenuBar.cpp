#include "platform/host/desktop/MenuBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include "platform/document/Document.h"
#include "platform/document/DocumentController.h"
#include "platform/document/WindowController.h"
#include "platform/host/desktop/EventDelivery.h"
#include "platform/resources/HelpViewer.h"
#include "platform/resources/LocalizedStrings.h"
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
    addFileMenu(widget, std::move(quit));
    addEditMenu(widget);
    addHelpMenu(widget);
    _cycleEnd = RunLoop::main().observeCycleEnd([this] { refresh(); });
    refresh();
}

void MenuBar::addFileMenu(QMainWindow& widget, std::function<void()> quit)
{
    auto* file = widget.menuBar()->addMenu("&File");
    addItem(*file, "&New", QKeySequence(Qt::CTRL | Qt::Key_N), [] { DocumentController::shared().newDocument(); });
    addItem(
        *file, "&Open\u2026", QKeySequence(Qt::CTRL | Qt::Key_O), [] { DocumentController::shared().openDocument(); });
    file->addSeparator();
    addItem(*file, "&Close", QKeySequence(Qt::CTRL | Qt::Key_W), [this] { _window->performClose(); });
    _documentItems.push_back(addDocumentItem(
        *file, "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), [](Document& document) { document.saveDocument(); }));
    _documentItems.push_back(addDocumentItem(*file, "Save &As\u2026", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [](Document& document) { document.saveDocumentAs(); }));
    _revertItem
        = addDocumentItem(*file, "&Revert to Saved", {}, [](Document& document) { document.revertDocumentToSaved(); });
    file->addSeparator();
    addItem(*file, "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), std::move(quit));
    connect(file, &QMenu::aboutToShow, this, &MenuBar::refresh);
}

void MenuBar::addEditMenu(QMainWindow& widget)
{
    auto* edit = widget.menuBar()->addMenu("&Edit");
    addEditItem(*edit, EditCommand::Undo, "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    addEditItem(*edit, EditCommand::Redo, "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    edit->addSeparator();
    addEditItem(*edit, EditCommand::Cut, "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
    addEditItem(*edit, EditCommand::Copy, "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    addEditItem(*edit, EditCommand::Paste, "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    addEditItem(*edit, EditCommand::Delete, "&Delete", QKeySequence(Qt::Key_Delete));
    edit->addSeparator();
    addEditItem(*edit, EditCommand::SelectAll, "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(edit, &QMenu::aboutToShow, this, &MenuBar::refresh);
}

void MenuBar::addHelpMenu(QMainWindow& widget)
{
    auto* help = widget.menuBar()->addMenu("&Help");
    // The book's contents: an anchor the book doesn't know opens its index page.
    addItem(*help, "Brim Tone &Help", QKeySequence(Qt::Key_F1),
        [] { HelpViewer::openHelpAnchor({}, localizedString("CFBundleHelpBookName")); });
}

QAction* MenuBar::addItem(QMenu& menu, char const* title, QKeySequence shortcut, std::function<void()> perform)
{
    auto* action = menu.addAction(title);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, perform = std::move(perform)] { performWhenIdle(perform); });
    return action;
}

QAction* MenuBar::addDocumentItem(
    QMenu& menu, char const* title, QKeySequence shortcut, std::function<void(Document&)> perform)
{
    return addItem(menu, title, shortcut, [this, perform = std::move(perform)] {
        if (auto* doc = document())
            perform(*doc);
    });
}

void MenuBar::addEditItem(QMenu& menu, EditCommand command, char const* title, QKeySequence shortcut)
{
    auto* action = menu.addAction(title);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this,
        [this, command] { performWhenIdle([this, command] { _window->firstResponder()->sendEditCommand(command); }); });
    _editItems.push_back({command, title, action});
}

Document* MenuBar::document() const
{
    auto* controller = _window ? _window->windowController() : nullptr;
    return controller ? controller->document() : nullptr;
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
    auto* doc = document();
    for (auto* item : _documentItems)
        item->setEnabled(doc != nullptr);
    _revertItem->setEnabled(doc && !doc->fileURL().empty() && doc->isDocumentEdited());
}

void MenuBar::performWhenIdle(std::function<void()> const& perform)
{
    if (!_window || _delivery.isWaiting() || _window->isTakingEvents())
        return;
    RunLoop::main().performCycle(perform);
}

} // namespace platform
