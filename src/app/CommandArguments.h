#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

// A subcommand's arguments: options that take a value, flags, and the rest in order. Anything the subcommand does
// not know is a UsageError that names it.
class CommandArguments {
public:
    CommandArguments(std::vector<std::string> const& arguments, std::set<std::string> const& valueOptions,
        std::set<std::string> const& flags, std::string const& subcommand);

    std::optional<std::string> value(std::string const& option) const;
    // UsageError when missing.
    std::string const& requiredValue(std::string const& option) const;
    bool has(std::string const& flag) const { return _flags.contains(flag); }
    // UsageError unless exactly count arguments stand beside the options.
    std::vector<std::string> const& operands(std::size_t count, std::string const& what) const;

private:
    std::string _subcommand;
    std::vector<std::pair<std::string, std::string>> _values;
    std::set<std::string> _flags;
    std::vector<std::string> _operands;
};

} // namespace app
