#pragma once

#include <memory>
#include <vector>

namespace platform {
class Timer;
class View;
} // namespace platform

class BTAnimation;

// Steps the running animations of one tree of block containers from one repeating timer of 60 ticks a second,
// at most one animation per view. Main thread only.
//
// The timer exists exactly while an animation is registered, and keeps the animator alive while it runs.
class BTAnimator : public std::enable_shared_from_this<BTAnimator> {
public:
    static double tickInterval() { return 1.0 / 60.0; }

    static std::shared_ptr<BTAnimator> make() { return std::make_shared<BTAnimator>(); }

    bool isRunning() const { return _timer != nullptr; }
    // Replaces, without its end state, an animation already registered for the same view.
    void setAnimation(std::shared_ptr<BTAnimation> animation);
    void unsetAnimation(BTAnimation const& animation);
    // Drops every animation without its end state and stops the timer.
    void unsetAllAnimations();
    std::shared_ptr<BTAnimation> animationWithTarget(platform::View const* target) const;
    // Ends now, each with its end frame and end state, the animations of view and of the views inside it.
    void finishAnimationsWithin(platform::View const& view);
    // One tick: every animation steps once with the same date, those registered by conclusions in it included;
    // the ended ones are removed.
    void animate();

private:
    void stopTimer();

    std::vector<std::shared_ptr<BTAnimation>> _animations;
    std::shared_ptr<platform::Timer> _timer;
};
