#pragma once

#include "animation/BTAnimation.h"
#include "platform/geometry/Geometry.h"

// Moves and resizes one view in a straight line from its frame at creation toward an end frame, then gives it its
// final size, hidden flag and removal. The end values may change while it runs; the start frame and the elapsed
// time stay. Frame changes made by the animation record no undo.
class BTViewAnimation : public BTAnimation {
public:
    static std::shared_ptr<BTViewAnimation> make(
        std::shared_ptr<platform::View> view, float duration = defaultDuration())
    {
        return std::make_shared<BTViewAnimation>(std::move(view), duration);
    }
    BTViewAnimation(std::shared_ptr<platform::View> view, float duration);

    platform::Rect startFrame() const { return _startFrame; }
    platform::Point endOrigin() const { return _endOrigin; }
    void setEndOrigin(platform::Point origin) { _endOrigin = origin; }
    platform::Size endSize() const { return _endSize; }
    void setEndSize(platform::Size size) { _endSize = size; }
    // What the view is given at the end; differs from the end size for a view that shrinks away but keeps its size.
    platform::Size finalSize() const { return _finalSize; }
    void setFinalSize(platform::Size size) { _finalSize = size; }
    bool removeAtEnd() const { return _removeAtEnd; }
    void setRemoveAtEnd(bool remove) { _removeAtEnd = remove; }
    bool hiddenStateAtEnd() const { return _hiddenStateAtEnd; }
    void setHiddenStateAtEnd(bool hidden) { _hiddenStateAtEnd = hidden; }

protected:
    void animateWithTimeIndex(float t) override;
    void concludeAnimation() override;

private:
    platform::Rect frameAtFraction(float f) const;

    platform::Rect _startFrame;
    platform::Point _endOrigin;
    platform::Size _endSize;
    platform::Size _finalSize;
    bool _removeAtEnd = false;
    bool _hiddenStateAtEnd;
};
