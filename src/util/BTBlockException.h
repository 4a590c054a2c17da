#pragma once

#include <stdexcept>
#include <string>

// A programming error in the use of blocks and containers, with a message saying what was asked.
class BTBlockException : public std::logic_error {
public:
    explicit BTBlockException(std::string const& message)
        : std::logic_error(message)
    {
    }
};
