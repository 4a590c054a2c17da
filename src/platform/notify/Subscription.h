#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// What a registry keeps per registration; a dead entry is skipped and later dropped.
struct SubscriptionEntry {
    bool alive = true;
};

// Keeps a registration (an observer, a slot) for its lifetime; destroying or resetting it ends the registration.
// Safe to outlive what it registered with.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<SubscriptionEntry> entry)
        : _entry(std::move(entry))
    {
    }
    Subscription(Subscription&&) = default;
    Subscription& operator=(Subscription&& other)
    {
        reset();
        _entry = std::move(other._entry);
        return *this;
    }
    ~Subscription() { reset(); }

    void reset()
    {
        if (auto entry = _entry.lock())
            entry->alive = false;
        _entry.reset();
    }

private:
    std::weak_ptr<SubscriptionEntry> _entry;
};

// Callbacks called in the order they were added. A callback may add or end registrations, or destroy the list's
// owner, while it runs: ended ones are skipped at once, added ones hear from the next call. Main thread only.
template <typename... Arguments> class CallbackList {
public:
    [[nodiscard]] Subscription add(std::function<void(Arguments...)> callback)
    {
        std::erase_if(_entries, [](auto const& entry) { return !entry->alive; });
        auto entry = std::make_shared<Entry>();
        entry->call = std::move(callback);
        _entries.push_back(entry);
        return Subscription(entry);
    }

    void call(Arguments... arguments) const
    {
        auto entries = _entries;
        for (auto const& entry : entries) {
            if (entry->alive)
                entry->call(arguments...);
        }
    }

private:
    struct Entry : SubscriptionEntry {
        std::function<void(Arguments...)> call;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
};

} // namespace platform
