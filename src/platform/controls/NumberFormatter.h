#pragma once

#include <optional>
#include <string>

namespace platform {

// How a text field reads and writes a number: the whole text, blanks around it aside, must be one finite number
// within the bounds; anything else is no number. Numbers are written in the shortest form that reads back the
// same, with at least one decimal ("4.0", "2.5").
class NumberFormatter {
public:
    NumberFormatter(double minimum, double maximum)
        : _minimum(minimum)
        , _maximum(maximum)
    {
    }

    double minimum() const { return _minimum; }
    double maximum() const { return _maximum; }
    std::optional<double> numberFromString(std::string const& text) const;
    std::string stringFromNumber(double number) const;

private:
    double _minimum;
    double _maximum;
};

} // namespace platform
