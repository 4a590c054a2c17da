#include "platform/controls/ChangeSignal.h"

namespace platform {

ChangeSignal::Connection ChangeSignal::connect(std::function<void()> slot)
{
    std::erase_if(_slots, [](auto const& s) { return !s->alive; });
    auto added = std::make_shared<Slot>(Slot {std::move(slot)});
    _slots.push_back(added);
    return Connection(added);
}

void ChangeSignal::notify() const
{
    // A copy, so that a slot that destroys the model (and this signal) doesn't pull the list from under the loop.
    auto slots = _slots;
    for (auto const& slot : slots) {
        if (slot->alive)
            slot->call();
    }
}

} // namespace platform
