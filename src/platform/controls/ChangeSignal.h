#pragma once

#include <functional>

#include "platform/notify/Subscription.h"

namespace platform {

// What a model fires when one of its values changed, so that bound controls follow it. Main thread only.
//
// A model keeps one signal per observable key and calls notify() from the key's setter after the change.
// Copying a model does not copy who listens to it: a copied signal starts without connections.
class ChangeSignal {
public:
    using Connection = Subscription;

    ChangeSignal() = default;
    ChangeSignal(ChangeSignal const&) { }
    ChangeSignal& operator=(ChangeSignal const&) { return *this; }

    // The slot is called on every notify() until the connection is reset or destroyed.
    [[nodiscard]] Connection connect(std::function<void()> slot) { return _slots.add(std::move(slot)); }
    // Slots may connect, disconnect or destroy the signal's owner while it runs.
    void notify() const { _slots.call(); }

private:
    CallbackList<> _slots;
};

} // namespace platform
