#include "animation/BTAnimator.h"

#include <algorithm>

#include "animation/BTAnimation.h"
#include "platform/runloop/RunLoop.h"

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
    if (_animations.empty() && _timer) {
        _timer->invalidate();
        _timer.reset();
    }
}

std::shared_ptr<BTAnimation> BTAnimator::animationWithTarget(platform::View const* target) const
{
    auto found
        = std::find_if(_animations.begin(), _animations.end(), [&](auto const& a) { return a->target() == target; });
    return found == _animations.end() ? nullptr : *found;
}

void BTAnimator::animate()
{
    double date = platform::RunLoop::main().now();
    // A conclusion may register animations; they are appended and step in this same tick.
    for (std::size_t i = 0; i < _animations.size();) {
        auto animation = _animations[i];
        if (animation->makeProgressWithCurrentDate(date))
            ++i;
        else
            unsetAnimation(*animation);
    }
}
