#pragma once

#include <any>
#include <functional>
#include <string>

namespace platform {

// Window descriptions: functions that build the views of a window, a panel or an accessory view for an owner and
// fill the owner's outlets, registered under a name and loaded by it. Main thread only.
class WindowDescriptions {
public:
    // Registers a builder for owners of one class; answers true so that a file can register at start-up:
    // `bool const registered = WindowDescriptions::add("SavePanelOptions", &build);`
    template <typename Owner> static bool add(std::string name, void (*builder)(Owner& owner))
    {
        return addBuilder(std::move(name), [builder](std::any const& owner) {
            auto* typed = std::any_cast<Owner*>(&owner);
            if (typed)
                builder(**typed);
            return typed != nullptr;
        });
    }

    // Builds the description's views anew for the owner. A name without a description, or an owner of another
    // class than the builder's, is a programming error (std::logic_error).
    template <typename Owner> static void load(std::string const& name, Owner& owner)
    {
        loadBuilder(name, std::any(&owner));
    }

private:
    using Builder = std::function<bool(std::any const& owner)>;
    static bool addBuilder(std::string name, Builder builder);
    static void loadBuilder(std::string const& name, std::any const& owner);
};

} // namespace platform
