#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// What a model fires when one of its values changed, so that bound controls follow it. Main thread only.
//
// A model keeps one signal per observable key and calls notify() from the key's setter after the change.
// Copying a model does not copy who listens to it: a copied signal starts without connections.
class ChangeSignal {
public:
    class Connection;

    ChangeSignal() = default;
    ChangeSignal(ChangeSignal const&) { }
    ChangeSignal& operator=(ChangeSignal const&) { return *this; }

    // The slot is called on every notify() until the connection is reset or destroyed.
    [[nodiscard]] Connection connect(std::function<void()> slot);
    // Slots may connect, disconnect or destroy the signal's owner while it runs.
    void notify() const;

private:
    struct Slot {
        std::function<void()> call;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Slot>> _slots;
};

// Keeps a slot connected for its lifetime; safe to outlive the signal.
class ChangeSignal::Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<Slot> slot)
        : _slot(std::move(slot))
    {
    }
    Connection(Connection&&) = default;
    Connection& operator=(Connection&& other)
    {
        reset();
        _slot = std::move(other._slot);
        return *this;
    }
    ~Connection() { reset(); }

    void reset()
    {
        if (auto slot = _slot.lock())
            slot->alive = false;
        _slot.reset();
    }

private:
    std::weak_ptr<Slot> _slot;
};

} // namespace platform
