#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runloop/RunLoop.h"

namespace platform {

// Records closures that revert changes, in groups that are undone and redone as one step. Main thread only.
//
// With grouping by event (the default), the first registration or grouping of a run-loop cycle opens a group that
// closes when the outermost cycle ends, so everything one event or timer callback registers is one step, explicit
// groups included. Groups nest; empty groups are dropped. What an undo registers becomes the redo group, and what a
// redo registers goes back onto the undo stack; any other registration clears the redo stack.
class UndoManager {
public:
    static constexpr char const* didCloseUndoGroupNotification = "UndoManagerDidCloseUndoGroupNotification";
    static constexpr char const* didUndoChangeNotification = "UndoManagerDidUndoChangeNotification";
    static constexpr char const* didRedoChangeNotification = "UndoManagerDidRedoChangeNotification";

    UndoManager();
    UndoManager(UndoManager const&) = delete;
    UndoManager& operator=(UndoManager const&) = delete;

    // target identifies the object the action belongs to, for removeAllActionsWithTarget.
    void registerUndo(void const* target, std::function<void()> action);

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return static_cast<int>(_openGroups.size()); }
    bool groupsByEvent() const { return _groupsByEvent; }
    void setGroupsByEvent(bool groupsByEvent) { _groupsByEvent = groupsByEvent; }

    void disableUndoRegistration() { ++_disableCount; }
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return _disableCount == 0; }

    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const { return !_redoStack.empty(); }
    bool isUndoing() const { return _undoing; }
    bool isRedoing() const { return _redoing; }

    // Names the group being recorded; inside a run-loop cycle that has recorded nothing yet, the group that the
    // cycle's first registration opens (forgotten if it records nothing); otherwise the last one on the undo stack.
    void setActionName(std::string name);
    std::string undoActionName() const;
    std::string redoActionName() const;
    std::string undoMenuItemTitle() const;
    std::string redoMenuItemTitle() const;

    // Safe inside an undo, a redo or a group: what they record afterwards is kept.
    void removeAllActions();
    void removeAllActionsWithTarget(void const* target);

private:
    struct Group;
    struct Entry {
        void const* target = nullptr;
        std::function<void()> action;
        std::unique_ptr<Group> nested;
    };
    struct Group {
        std::vector<Entry> entries;
        std::string actionName;
        void run() const;
        bool removeTarget(void const* target); // answers whether the group is empty afterwards
    };

    void openEventGroup();
    void closeEventGroup();
    void runTopGroup(std::vector<Group>& from, bool& flag, char const* notification);

    std::vector<Group> _undoStack;
    std::vector<Group> _redoStack;
    std::vector<Group> _openGroups;
    bool _groupsByEvent = true;
    bool _eventGroupOpen = false;
    std::string _pendingEventActionName;
    bool _undoing = false;
    bool _redoing = false;
    int _disableCount = 0;
    Subscription _cycleEnd;
};

// Switches registration off for a scope (nests with other pauses). A null manager pauses nothing.
class UndoRegistrationPause {
public:
    explicit UndoRegistrationPause(UndoManager* manager)
        : _manager(manager)
    {
        if (_manager)
            _manager->disableUndoRegistration();
    }
    ~UndoRegistrationPause()
    {
        if (_manager)
            _manager->enableUndoRegistration();
    }
    UndoRegistrationPause(UndoRegistrationPause const&) = delete;
    UndoRegistrationPause& operator=(UndoRegistrationPause const&) = delete;

private:
    UndoManager* _manager;
};

// Groups everything registered in a scope into one step.
class UndoGrouping {
public:
    explicit UndoGrouping(UndoManager& manager)
        : _manager(manager)
    {
        _manager.beginUndoGrouping();
    }
    ~UndoGrouping() { _manager.endUndoGrouping(); }
    UndoGrouping(UndoGrouping const&) = delete;
    UndoGrouping& operator=(UndoGrouping const&) = delete;

private:
    UndoManager& _manager;
};

} // namespace platform
