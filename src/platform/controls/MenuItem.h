#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/TargetAction.h"

namespace platform {

class Menu;

// One entry of a menu: a title, the action it sends when chosen, and what the program hangs on it
// (a represented object of any type, a tag). Belongs to at most one menu. Main thread only.
class MenuItem {
public:
    using Action = std::function<void(MenuItem& sender)>;

    explicit MenuItem(std::string title, Action action = {}, std::string keyEquivalent = {});
    static std::shared_ptr<MenuItem> make(std::string title, Action action = {}, std::string keyEquivalent = {})
    {
        return std::make_shared<MenuItem>(std::move(title), std::move(action), std::move(keyEquivalent));
    }

    std::string const& title() const { return _title; }
    void setTitle(std::string title);
    std::string const& keyEquivalent() const { return _keyEquivalent; }
    void setKeyEquivalent(std::string key) { _keyEquivalent = std::move(key); }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    std::any const& representedObject() const { return _representedObject; }
    void setRepresentedObject(std::any object) { _representedObject = std::move(object); }

    Action const& action() const { return _action; }
    void setAction(Action action) { _action = std::move(action); }
    // The action as a method of a target that the item doesn't keep alive.
    template <typename Target, typename Receiver>
    void setTarget(std::shared_ptr<Target> const& target, void (Receiver::*method)(MenuItem&))
    {
        _action = targetAction(target, method);
    }
    // Answers whether there was an action to send.
    bool sendAction();

    Menu* menu() const { return _menu; }

private:
    friend class Menu;
    void changed();

    std::string _title;
    Action _action;
    std::string _keyEquivalent;
    std::any _representedObject;
    int _tag = 0;
    bool _enabled = true;
    Menu* _menu = nullptr;
};

} // namespace platform
