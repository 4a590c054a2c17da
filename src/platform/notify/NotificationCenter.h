#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    class Observation;

    // object == nullptr observes every poster of the name.
    [[nodiscard]] Observation addObserver(std::string name, void const* object, Callback callback);
    void postNotification(std::string const& name, void const* object);

private:
    struct Observer {
        std::string name;
        void const* object;
        Callback callback;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Observer>> _observers;
};

// Keeps an observer registered for its lifetime; destroying or resetting it removes the observer.
class NotificationCenter::Observation {
public:
    Observation() = default;
    explicit Observation(std::weak_ptr<Observer> observer)
        : _observer(std::move(observer))
    {
    }
    Observation(Observation&&) = default;
    Observation& operator=(Observation&& other)
    {
        reset();
        _observer = std::move(other._observer);
        return *this;
    }
    ~Observation() { reset(); }

    void reset()
    {
        if (auto observer = _observer.lock())
            observer->alive = false;
        _observer.reset();
    }

private:
    std::weak_ptr<Observer> _observer;
};

} // namespace platform
