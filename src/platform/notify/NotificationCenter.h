#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/notify/Subscription.h"

namespace platform {

// A notification: a name, and the object that posted it (compared by identity).
struct Notification {
    std::string name;
    void const* object = nullptr;
};

// Delivers notifications at once, on the posting thread, to the observers of a name and optionally of an object.
// Observers may be added or removed from inside a callback.
class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();

    using Callback = std::function<void(Notification const&)>;
    using Observation = Subscription;

    // object == nullptr observes every poster of the name.
    [[nodiscard]] Observation addObserver(std::string name, void const* object, Callback callback);
    void postNotification(std::string const& name, void const* object);

private:
    struct Observer : SubscriptionEntry {
        std::string name;
        void const* object = nullptr;
        Callback callback;
    };
    std::vector<std::shared_ptr<Observer>> _observers;
};

} // namespace platform
