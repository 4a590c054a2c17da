/*
 * Sorts a subcommand's words into option values, flags and operands in the constructor; the other
 * methods only look things up in the result. An unknown option or one without its value is thrown
 * while sorting, whereas a missing option or a wrong number of operands shows when requiredValue()
 * or operands() is called.
 */
#include "app/CommandArguments.h"

#include "app/CommandError.h"

namespace app {

CommandArguments::CommandArguments(std::vector<std::string> const& arguments, std::set<std::string> const& valueOptions,
    std::set<std::string> const& flags, std::string const& subcommand)
    : _subcommand(subcommand)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        auto const& argument = arguments[i];
        if (valueOptions.contains(argument)) {
            if (i + 1 == arguments.size())
                throw UsageError(argument + " needs a value");
            // The next word is taken as the value whatever it looks like, even with a leading
            // dash, and the loop then passes over it.
            _values.emplace_back(argument, arguments[++i]);
        } else if (flags.contains(argument)) {
            _flags.insert(argument);
        } else if (argument.starts_with("-") && argument != "-") {
            throw UsageError("unknown option " + argument + " (see brimtone " + subcommand + " --help)");
        } else {
            // A lone dash ends up here as well.
            _operands.push_back(argument);
        }
    }
}

std::optional<std::string> CommandArguments::value(std::string const& option) const
{
    std::optional<std::string> found;
    for (auto const& [name, value] : _values)
        if (name == option)
            found = value;
    return found;
}

std::string const& CommandArguments::requiredValue(std::string const& option) const
{
    for (auto const& [name, value] : _values)
        if (name == option)
            return value;
    throw UsageError(option + " is missing (see brimtone " + _subcommand + " --help)");
}

std::vector<std::string> const& CommandArguments::operands(std::size_t count, std::string const& what) const
{
    if (_operands.size() != count)
        throw UsageError("brimtone " + _subcommand + " takes " + what + " (see brimtone " + _subcommand + " --help)");
    return _operands;
}

} // namespace app
