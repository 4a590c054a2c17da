#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

// The answers a test has scripted for panels or alerts, taken in order; running out is a test's mistake and
// throws at once, naming what was shown, rather than waiting for a user who isn't there.
template <typename Answer, typename Shown> class ScriptSteps {
public:
    using Step = std::function<Answer(Shown&)>;

    void then(Step step) { _steps.push_back(std::move(step)); }
    bool isDone() const { return _steps.empty(); }

    Answer answer(Shown& shown, std::string const& what)
    {
        if (_steps.empty())
            throw std::logic_error(what + " was shown, but the script has no answer left for it");
        auto step = std::move(_steps.front());
        _steps.pop_front();
        return step(shown);
    }

private:
    std::deque<Step> _steps;
};

} // namespace platform
