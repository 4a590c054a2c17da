#pragma once

#include <functional>
#include <memory>
#include <type_traits>

namespace platform {

// An action that calls a method of a target without keeping the target alive: nothing happens once the target
// is gone, nor when it is not of the method's class (a view handed over as a plain view).
template <typename Sender, typename Target, typename Receiver>
std::function<void(Sender&)> targetAction(std::shared_ptr<Target> const& target, void (Receiver::*method)(Sender&))
{
    std::weak_ptr<Target> weak = target;
    return [weak, method](Sender& sender) {
        auto strong = weak.lock();
        Receiver* receiver;
        if constexpr (std::is_base_of_v<Receiver, Target>)
            receiver = strong.get();
        else
            receiver = dynamic_cast<Receiver*>(strong.get());
        if (receiver)
            (receiver->*method)(sender);
    };
}

} // namespace platform
