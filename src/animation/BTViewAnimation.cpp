#include "animation/BTViewAnimation.h"

#include "platform/undo/UndoManager.h"
#include "platform/view/View.h"

BTViewAnimation::BTViewAnimation(std::shared_ptr<platform::View> view, float duration)
    : BTAnimation(std::move(view), duration)
    , _startFrame(target()->frame())
    , _endOrigin(_startFrame.origin)
    , _endSize(_startFrame.size)
    , _finalSize(_startFrame.size)
    , _hiddenStateAtEnd(target()->isHidden())
{
}

// Linear, without easing, in single precision. The mix at 1 can miss the end by a rounding, so the end is taken as
// it is.
platform::Rect BTViewAnimation::frameAtFraction(float f) const
{
    if (f >= 1)
        return platform::Rect(_endOrigin, _endSize);
    auto const& s = _startFrame;
    return platform::Rect(s.origin.x + (_endOrigin.x - s.origin.x) * f, s.origin.y + (_endOrigin.y - s.origin.y) * f,
        s.size.width + (_endSize.width - s.size.width) * f, s.size.height + (_endSize.height - s.size.height) * f);
}

void BTViewAnimation::animateWithTimeIndex(float t)
{
    auto* view = target();
    auto frame = frameAtFraction(t / duration());
    if (frame == view->frame())
        return;
    platform::UndoRegistrationPause pause(view->undoManager());
    view->setFrame(frame);
    if (auto* superview = view->superview())
        superview->setNeedsDisplay();
}

void BTViewAnimation::concludeAnimation()
{
    auto* view = target();
    auto* superview = view->superview();
    platform::UndoRegistrationPause pause(view->undoManager());
    if (view->frame().size != _finalSize) {
        view->setFrameSize(_finalSize);
        if (superview)
            superview->setNeedsDisplay();
    }
    if (superview && _removeAtEnd) {
        view->removeFromSuperview();
        superview->setNeedsDisplay();
    }
    // The view's own flag: a block's setHidden would start another animation or lay out its container.
    if (view->isHidden() != _hiddenStateAtEnd) {
        view->platform::View::setHidden(_hiddenStateAtEnd);
        if (superview)
            superview->setNeedsDisplay();
    }
}
