/*
 * Keeps one process-wide table from name to type-erased builder. Loading looks the name up and
 * turns both an unknown name and an owner type the builder rejects into std::logic_error.
 */
#include "platform/resources/WindowDescriptions.h"

#include <map>
#include <stdexcept>

namespace platform {

namespace {

// Filled during start-up by the files that register, before anything runs.
std::map<std::string, std::function<bool(std::any const&)>>& builders()
{
    // A function-local static is constructed on first use, so registrations from other files'
    // static initialisers find it ready whatever their order.
    static std::map<std::string, std::function<bool(std::any const&)>> table;
    return table;
}

} // namespace

bool WindowDescriptions::addBuilder(std::string name, Builder builder)
{
    builders()[std::move(name)] = std::move(builder);
    return true;
}

void WindowDescriptions::loadBuilder(std::string const& name, std::any const& owner)
{
    auto found = builders().find(name);
    if (found == builders().end())
        throw std::logic_error("there is no window description \"" + name + "\"");
    if (!found->second(owner))
        throw std::logic_error("the window description \"" + name + "\" is for owners of another class");
}

} // namespace platform
