/*
 * Keeps shared observer entries and calls the matching ones synchronously, in the order they were
 * added. The Observation handed out only marks its entry dead.
 */
#include "platform/notify/NotificationCenter.h"

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Observation NotificationCenter::addObserver(std::string name, void const* object, Callback callback)
{
    // Dead entries are dropped here, not while posting, so they stay in the list until the next
    // registration.
    std::erase_if(_observers, [](auto const& o) { return !o->alive; });
    auto observer = std::make_shared<Observer>();
    observer->name = std::move(name);
    observer->object = object;
    observer->callback = std::move(callback);
    _observers.push_back(observer);
    return Observation(observer);
}

void NotificationCenter::postNotification(std::string const& name, void const* object)
{
    Notification notification {name, object};
    // Observers added by a callback hear from the next post; removed ones are skipped at once.
    auto observers = _observers;
    for (auto const& observer : observers) {
        // An observer of one object doesn't hear a post whose object is null.
        if (observer->alive && observer->name == name && (!observer->object || observer->object == object))
            observer->callback(notification);
    }
}

} // namespace platform
