/*
 * Changes are recorded into a stack of open groups; closing the innermost nests it in the group
 * around it or, at the outermost level, pushes it on the undo or redo stack. Undo and redo take
 * the top step and run it while a fresh open group captures what the actions register, which
 * becomes the opposite step. The end of a run-loop cycle closes the group that was opened
 * implicitly for the event.
 */
#include "platform/undo/UndoManager.h"

#include <stdexcept>
#include <utility>

#include "platform/notify/NotificationCenter.h"

namespace platform {

void UndoManager::Group::run() const
{
    // Runs backwards, so that the latest change is reverted first; a nested group is unwound whole
    // at its place in the order.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->nested)
            entry->nested->run();
        else
            entry->action();
    }
}

bool UndoManager::Group::removeTarget(void const* target)
{
    // The recursive answer serves as the erase condition, so nested groups that become empty go
    // too.
    std::erase_if(entries,
        [target](Entry& entry) { return entry.nested ? entry.nested->removeTarget(target) : entry.target == target; });
    return entries.empty();
}

UndoManager::UndoManager()
    : _cycleEnd(RunLoop::main().observeCycleEnd([this] { closeEventGroup(); }))
{
}

void UndoManager::registerUndo(void const* target, std::function<void()> action)
{
    if (!isUndoRegistrationEnabled())
        return;
    if (_openGroups.empty()) {
        if (!_groupsByEvent)
            throw std::logic_error("undo registered outside a group");
        openEventGroup();
    }
    // A new change makes the redo steps obsolete, but what a running undo or redo registers must
    // leave the remaining ones alone.
    if (!_undoing && !_redoing)
        _redoStack.clear();
    _openGroups.back().entries.push_back(Entry {target, std::move(action), nullptr});
}

// A group opened while nothing is open nests in the event's group, so that the event stays one step.
void UndoManager::beginUndoGrouping()
{
    if (_openGroups.empty() && _groupsByEvent)
        openEventGroup();
    _openGroups.emplace_back();
}

void UndoManager::openEventGroup()
{
    _openGroups.emplace_back();
    _eventGroupOpen = true;
    // Takes the name set earlier in the cycle and leaves the pending name empty.
    _openGroups.back().actionName = std::exchange(_pendingEventActionName, {});
}

void UndoManager::endUndoGrouping()
{
    if (_openGroups.empty())
        throw std::logic_error("endUndoGrouping without a group");
    Group group = std::move(_openGroups.back());
    _openGroups.pop_back();
    if (_openGroups.empty())
        _eventGroupOpen = false;
    // An undo whose actions register nothing ends here and yields no redo step.
    if (group.entries.empty())
        return;
    if (!_openGroups.empty()) {
        _openGroups.back().entries.push_back(Entry {nullptr, {}, std::make_unique<Group>(std::move(group))});
        return;
    }
    (_undoing ? _redoStack : _undoStack).push_back(std::move(group));
    // Undo and redo post their own notification from runTopGroup instead.
    if (!_undoing && !_redoing)
        NotificationCenter::defaultCenter().postNotification(didCloseUndoGroupNotification, this);
}

void UndoManager::closeEventGroup()
{
    // Cleared even with no group open, so that a name from a cycle that recorded nothing cannot
    // reach a later group.
    _pendingEventActionName.clear();
    // If an explicit group is still open inside the event's group, the size is at least 2 and both
    // stay open.
    if (_eventGroupOpen && _openGroups.size() == 1)
        endUndoGrouping();
}

void UndoManager::enableUndoRegistration()
{
    // A count below zero would read as disabled, since registration needs exactly zero.
    if (_disableCount == 0)
        throw std::logic_error("enableUndoRegistration without a matching disable");
    --_disableCount;
}

bool UndoManager::canUndo() const
{
    // The event's open group counts as a step because undo() closes it first.
    return !_undoStack.empty() || (_eventGroupOpen && _openGroups.size() == 1 && !_openGroups[0].entries.empty());
}

void UndoManager::undo()
{
    closeEventGroup();
    if (!_openGroups.empty())
        throw std::logic_error("undo while a group is open");
    runTopGroup(_undoStack, _undoing, didUndoChangeNotification);
}

void UndoManager::redo()
{
    closeEventGroup();
    if (!_openGroups.empty())
        throw std::logic_error("redo while a group is open");
    runTopGroup(_redoStack, _redoing, didRedoChangeNotification);
}

// Runs the top group of a stack; what it registers forms the opposite group, under the same name.
void UndoManager::runTopGroup(std::vector<Group>& from, bool& flag, char const* notification)
{
    if (from.empty())
        return;
    Group group = std::move(from.back());
    from.pop_back();
    flag = true;
    // _eventGroupOpen stays false, so a cycle that ends while the actions run cannot close this
    // group.
    _openGroups.emplace_back();
    try {
        group.run();
    } catch (...) {
        // Discards what the partial run recorded, so that the next registration starts with no
        // group open.
        _openGroups.clear();
        flag = false;
        throw;
    }
    _openGroups.back().actionName = group.actionName;
    // The flag must still be set here: it sends an undo's group to the redo stack and holds back
    // the close notification.
    endUndoGrouping();
    flag = false;
    NotificationCenter::defaultCenter().postNotification(notification, this);
}

void UndoManager::setActionName(std::string name)
{
    // The outermost group is the one that becomes the step, so it takes the name even when nested
    // groups are open.
    if (!_openGroups.empty())
        _openGroups.front().actionName = std::move(name);
    else if (_groupsByEvent && RunLoop::main().isInCycle())
        _pendingEventActionName = std::move(name);
    else if (!_undoStack.empty())
        _undoStack.back().actionName = std::move(name);
}

std::string UndoManager::undoActionName() const
{
    if (_eventGroupOpen && _openGroups.size() == 1 && !_openGroups[0].entries.empty())
        return _openGroups[0].actionName;
    return _undoStack.empty() ? std::string() : _undoStack.back().actionName;
}

std::string UndoManager::redoActionName() const
{
    return _redoStack.empty() ? std::string() : _redoStack.back().actionName;
}

std::string UndoManager::undoMenuItemTitle() const
{
    auto name = undoActionName();
    return name.empty() ? "Undo" : "Undo " + name;
}

std::string UndoManager::redoMenuItemTitle() const
{
    auto name = redoActionName();
    return name.empty() ? "Redo" : "Redo " + name;
}

// Open groups stay open, emptied: an undo or a grouping that is running still closes the group it opened.
void UndoManager::removeAllActions()
{
    _undoStack.clear();
    _redoStack.clear();
    for (auto& group : _openGroups)
        group.entries.clear();
}

void UndoManager::removeAllActionsWithTarget(void const* target)
{
    for (auto* stack : {&_undoStack, &_redoStack})
        std::erase_if(*stack, [target](Group& group) { return group.removeTarget(target); });
    // Emptied open groups are kept, because whoever opened them will still close them.
    for (auto& group : _openGroups)
        group.removeTarget(target);
}

} // namespace platform
