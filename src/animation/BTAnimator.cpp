#include "animation/BTAnimator.h"

#include <algorithm>

#include "animation/BTAnimation.h"
#include "platform/runloop/RunLoop.h"
#include "platform/view/View.h"

namespace {

template <typename Predicate>
std::shared_ptr<BTAnimation> firstWhere(
    std::vector<std::shared_ptr<BTAnimation>> const& animations, Predicate predicate)
{
    auto found = std::find_if(animations.begin(), animations.end(), predicate);
    return found == animations.end() ? nullptr : *found;
}

} // namespace

void BTAnimator::setAnimation(std::shared_ptr<BTAnimation> animation)
{
    if (auto replaced = animationWithTarget(animation->target()))
        unsetAnimation(*replaced);
    _animations.push_back(std::move(animation));
    if (!_timer)
        _timer = platform::RunLoop::main().scheduleTimer(
            tickInterval(), true, [self = shared_from_this()] { self->animate(); });
}

void BTAnimator::unsetAnimation(BTAnimation const& animation)
{
    std::erase_if(_animations, [&](auto const& a) { return a.get() == &animation; });
    if (_animations.empty())
        stopTimer();
}

void BTAnimator::unsetAllAnimations()
{
    _animations.clear();
    stopTimer();
}

void BTAnimator::stopTimer()
{
    if (!_timer)
        return;
    _timer->invalidate();
    _timer.reset();
}

std::shared_ptr<BTAnimation> BTAnimator::animationWithTarget(platform::View const* target) const
{
    return firstWhere(_animations, [&](auto const& a) { return a->target() == target; });
}

void BTAnimator::finishAnimationsWithin(platform::View const& view)
{
    // One at a time: a conclusion may register or remove others. One that is concluding already is left to it.
    auto within = [&](auto const& a) { return a->isRunning() && a->target()->isDescendantOf(&view); };
    while (auto animation = firstWhere(_animations, within)) {
        unsetAnimation(*animation);
        animation->finish();
    }
}

void BTAnimator::animate()
{
    double date = platform::RunLoop::main().now();
    // Every animation steps once, those that conclusions register (appended) included, whatever the conclusions
    // remove on the way. What has stepped is kept for the tick, so no new animation can take its address.
    std::vector<std::shared_ptr<BTAnimation>> stepped;
    auto notStepped = [&](auto const& a) { return std::find(stepped.begin(), stepped.end(), a) == stepped.end(); };
    while (auto animation = firstWhere(_animations, notStepped)) {
        stepped.push_back(animation);
        if (!animation->makeProgressWithCurrentDate(date))
            unsetAnimation(*animation);
    }
}
