#pragma once

#include <memory>
#include <optional>

namespace platform {
class View;
}

// The base of every animation: a view changed over a fixed duration, driven by the time of each step, not by the
// number of steps. Main thread only.
class BTAnimation {
public:
    static float defaultDuration() { return 0.2f; }

    explicit BTAnimation(std::shared_ptr<platform::View> target, float duration = defaultDuration());
    virtual ~BTAnimation() = default;
    BTAnimation(BTAnimation const&) = delete;
    BTAnimation& operator=(BTAnimation const&) = delete;

    // The animation keeps its target alive until it is let go itself.
    platform::View* target() const { return _target.get(); }
    float duration() const { return _duration; }
    bool isRunning() const { return _running; }

    // Shows the state at date (seconds of the run loop's clock); the first step fixes the start. Answers whether the
    // animation goes on; at the last step it applies its end state.
    bool makeProgressWithCurrentDate(double date);
    // Shows the end at once and applies the end state, as a step at or after the duration would.
    void finish();

protected:
    // t runs from 0 at the first step to exactly the duration at the last.
    virtual void animateWithTimeIndex(float) { }
    virtual void concludeAnimation() { }

private:
    void end();

    std::optional<double> _startDate;
    std::shared_ptr<platform::View> _target;
    float _duration;
    bool _running = true;
};
