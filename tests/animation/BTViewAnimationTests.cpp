/*
 * Runs view animations on a run loop moved by hand and checks the view's frame, hiding and
 * superview along the way. Time passes only when a test advances the loop, so each result can be
 * worked out in frames of 1/60 s. An animation is made for a view, registered with the animator
 * and then given its end state, before the first tick. The default duration is 0.2f, a little more
 * than 0.2 in double precision, so such an animation ends in its fourteenth frame: the first shows
 * time 0 and the thirteenth after it passes the duration.
 */
#include <gtest/gtest.h>

#include "animation/BTAnimator.h"
#include "animation/BTViewAnimation.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/undo/UndoManager.h"
#include "platform/view/View.h"

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// A view that records undo for its size and removal, as blocks do, with an undo manager of its own.
class UndoRecordingView : public platform::View {
public:
    explicit UndoRecordingView(Rect frame)
        : View(frame)
    {
        // Groups are opened and closed by hand here: the one begun in this constructor takes
        // whatever is registered until the test ends it.
        undo.setGroupsByEvent(false);
        undo.beginUndoGrouping();
    }
    platform::UndoManager* undoManager() const override { return &undo; }
    void setFrameSize(Size size) override
    {
        // The action is empty because the test only asks whether anything was recorded, not what
        // undoing it does.
        undo.registerUndo(this, [] {});
        View::setFrameSize(size);
    }
    void removeFromSuperview() override
    {
        undo.registerUndo(this, [] {});
        View::removeFromSuperview();
    }
    // Mutable so that the const undoManager() can hand out a pointer through which the manager can
    // be changed.
    mutable platform::UndoManager undo;
};

// Puts one 10 by 10 view into a superview, so that its removal at the end of an animation can be
// seen as well as its movement.
class ViewAnimationTest : public testing::Test {
protected:
    // Registers an animation of the default duration and returns it, so that the test can set its
    // end. Setting the end after registration loses nothing, since the loop stands still until the
    // test advances it. A second call for the same view replaces the first animation.
    std::shared_ptr<BTViewAnimation> animate(std::shared_ptr<platform::View> const& view)
    {
        auto animation = BTViewAnimation::make(view);
        animator->setAnimation(animation);
        return animation;
    }
    // The first tick after registration is the animation's first step, at time 0.
    void tick(double seconds = BTAnimator::tickInterval()) { loop.advance(seconds); }

    // Declared first, so it is built before the animator and the views and destroyed after them.
    platform::ManualRunLoop loop;
    std::shared_ptr<BTAnimator> animator = BTAnimator::make();
    std::shared_ptr<platform::View> superview = platform::View::make(Rect(0, 0, 500, 500));
    std::shared_ptr<platform::View> view = platform::View::make(Rect(0, 0, 10, 10));

    void SetUp() override { superview->addSubview(view); }
};

TEST_F(ViewAnimationTest, MovesLinearlyInTimeAndEndsExactlyOnTheEndFrame)
{
    auto animation = animate(view);
    animation->setEndOrigin({100, 50});
    animation->setEndSize({30, 20});
    // Without a final size the view would be put back to its start size, 10 by 10, at the end.
    animation->setFinalSize({30, 20});
    tick(0.005); // due only after a whole tick interval
    EXPECT_EQ(view->frame(), Rect(0, 0, 10, 10));
    // Together with the 0.005 s above this makes one whole interval, so the first step falls due
    // now.
    tick(BTAnimator::tickInterval() - 0.005);
    double start = loop.now();
    EXPECT_EQ(view->frame(), Rect(0, 0, 10, 10)) << "the first step shows time 0";
    while (animator->isRunning()) {
        tick();
        // At the third step, 0.05 s, f is 0.25, so x is 25 and the width 15. The cap keeps
        // rounding in the summed time from taking f past the end.
        double elapsed = std::min(loop.now() - start, 0.2);
        float f = static_cast<float>(elapsed) / 0.2f;
        if (!animator->isRunning()) {
            // The end comes at the first step that reaches the duration as a float. The frame must
            // then be exact, while the steps before it are compared with a tolerance.
            EXPECT_GE(loop.now() - start, double(0.2f));
            EXPECT_EQ(view->frame(), Rect(100, 50, 30, 20));
            break;
        }
        EXPECT_FLOAT_EQ(view->frame().origin.x, 100 * f) << "elapsed " << elapsed;
        EXPECT_FLOAT_EQ(view->frame().origin.y, 50 * f);
        EXPECT_FLOAT_EQ(view->frame().size.width, 10 + 20 * f);
        EXPECT_FLOAT_EQ(view->frame().size.height, 10 + 10 * f);
    }
    EXPECT_FALSE(animation->isRunning());
    EXPECT_EQ(animator->animationWithTarget(view.get()), nullptr);
}

TEST_F(ViewAnimationTest, ALateTickEndsTheAnimationAtOnce)
{
    auto animation = animate(view);
    animation->setEndOrigin({100, 0});
    tick();
    // One tick a whole second later, five times the duration. The straight line would give x = 500
    // here, so the step has to stop at the end frame.
    tick(1.0);
    EXPECT_EQ(view->frame().origin, (Point {100, 0}));
    EXPECT_FALSE(animator->isRunning());
}

TEST_F(ViewAnimationTest, ChangingTheEndMidwayGoesOnFromTheStartFrameWithTheTimeElapsed)
{
    auto animation = animate(view);
    animation->setEndOrigin({100, 0});
    tick();
    loop.advanceFrames(6); // 0.1 s: halfway
    EXPECT_FLOAT_EQ(view->frame().origin.x, 50);
    animation->setEndOrigin({200, 0});
    tick();
    // Start 0, end 200, at 7/12 of the time.
    EXPECT_NEAR(view->frame().origin.x, 200 * 7.0 / 12.0, 0.01);
    // After these frames 13/60 s have passed since the first step, more than 0.2 s, so the new end
    // did not start the time again.
    loop.advanceFrames(6);
    EXPECT_EQ(view->frame().origin.x, 200);
    EXPECT_FALSE(animator->isRunning());
}

TEST_F(ViewAnimationTest, AReplacedAnimationNeverAppliesItsEndState)
{
    auto first = animate(view);
    first->setEndOrigin({100, 0});
    first->setRemoveAtEnd(true);
    first->setHiddenStateAtEnd(true);
    // The first step and three more: 0.05 s, a quarter of the way, so x is about 25.
    loop.advanceFrames(4);
    Rect whereTheFirstLeftIt = view->frame();
    // Given no end of its own, this animation stays at its start frame, so any movement, hiding or
    // removal seen later could only come from the first one.
    auto second = animate(view);
    EXPECT_EQ(animator->animationWithTarget(view.get()), second);
    EXPECT_EQ(second->startFrame(), whereTheFirstLeftIt);
    // Twice as long as either animation needs, so an end state still pending would have been
    // applied by now.
    loop.advanceFrames(30);
    EXPECT_EQ(view->superview(), superview.get());
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(view->frame(), whereTheFirstLeftIt);
    EXPECT_TRUE(first->isRunning()) << "dropped, not ended";
}

TEST_F(ViewAnimationTest, TwoEndingInOneTickAreBothRemovedAndTheTimerStops)
{
    auto other = platform::View::make(Rect(0, 0, 10, 10));
    auto third = platform::View::make(Rect(0, 0, 10, 10));
    superview->addSubview(other);
    superview->addSubview(third);
    animate(view)->setEndOrigin({10, 0});
    animate(other)->setEndOrigin({20, 0});
    tick();
    // Registered one tick after the other two, so it has come to 0.2 s of its 0.5 s, x = 12, when
    // they end in the thirteenth frame below.
    auto longer = BTViewAnimation::make(third, 0.5f);
    longer->setEndOrigin({30, 0});
    animator->setAnimation(longer);
    loop.advanceFrames(13);
    EXPECT_EQ(view->frame().origin.x, 10);
    EXPECT_EQ(other->frame().origin.x, 20);
    EXPECT_EQ(animator->animationWithTarget(view.get()), nullptr);
    EXPECT_EQ(animator->animationWithTarget(other.get()), nullptr);
    EXPECT_EQ(animator->animationWithTarget(third.get()), longer) << "the one behind them is not skipped";
    loop.advanceFrames(30);
    EXPECT_EQ(third->frame().origin.x, 30);
    EXPECT_FALSE(animator->isRunning());
    // No timer may be left in the run loop after the last animation, or it would go on firing with
    // nothing to move.
    EXPECT_FALSE(platform::RunLoop::main().nextFireTime().has_value());
}

TEST_F(ViewAnimationTest, AnAnimationThatGoesNowhereStillAppliesItsEndState)
{
    auto animation = animate(view);
    // Only the final size is set; the end size stays at 10 by 10. The width therefore jumps to 40
    // at the end instead of growing towards it.
    animation->setFinalSize({40, 10});
    animation->setHiddenStateAtEnd(true);
    animation->setRemoveAtEnd(true);
    // The first step and 12 more reach 0.2 s in double precision, just short of the float duration.
    loop.advanceFrames(13);
    EXPECT_EQ(view->frame(), Rect(0, 0, 10, 10)) << "no step moves it";
    EXPECT_TRUE(animation->isRunning());
    // This step is at 13/60 s, past the duration, so size, hiding and removal are all applied in
    // it.
    tick();
    EXPECT_EQ(view->frame().size, (Size {40, 10}));
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->superview(), nullptr);
}

TEST_F(ViewAnimationTest, AVanishingViewEndsHiddenWithItsOldSize)
{
    auto animation = animate(view);
    // The end size is what the view shrinks towards, the final size what it is given at the end.
    // Only the first is set here, so the width goes from 10 to about 5 at half time and is 10
    // again once the view is hidden.
    animation->setEndSize({0, 10});
    animation->setHiddenStateAtEnd(true);
    loop.advanceFrames(7);
    EXPECT_LT(view->frame().size.width, 10);
    EXPECT_FALSE(view->isHidden());
    loop.advanceFrames(7);
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->frame().size, (Size {10, 10}));
}

TEST_F(ViewAnimationTest, AnimationsRecordNoUndo)
{
    auto recording = std::make_shared<UndoRecordingView>(Rect(0, 0, 10, 10));
    superview->addSubview(recording);
    auto animation = animate(recording);
    // The width changes on the way, the final size differs from it and the view is removed, so
    // both kinds of change that this view would record take place.
    animation->setEndSize({0, 10});
    animation->setFinalSize({20, 10});
    animation->setRemoveAtEnd(true);
    loop.advanceFrames(20);
    ASSERT_EQ(recording->superview(), nullptr);
    EXPECT_EQ(recording->frame().size, (Size {20, 10}));
    // Registration has to be on again afterwards, or later changes to the view would no longer be
    // recorded.
    EXPECT_TRUE(recording->undo.isUndoRegistrationEnabled());
    // The group from the constructor is closed first, so that canUndo() speaks of a finished
    // group.
    recording->undo.endUndoGrouping();
    EXPECT_FALSE(recording->undo.canUndo());
}

// Ends by registering an animation of another view, as a conclusion that sets off the next change would.
class Chaining : public BTViewAnimation {
public:
    Chaining(std::shared_ptr<platform::View> view, std::shared_ptr<BTAnimator> animator,
        std::shared_ptr<platform::View> next)
        : BTViewAnimation(std::move(view), 0.2f)
        , _animator(std::move(animator))
        , _next(std::move(next))
    {
    }
    // Calls the base class first, so that this view has its end state before the next animation is
    // registered. The registration then reaches the animator while it is still busy with the tick
    // that ended this one.
    void concludeAnimation() override
    {
        BTViewAnimation::concludeAnimation();
        chained = BTViewAnimation::make(_next);
        chained->setEndOrigin({50, 0});
        _animator->setAnimation(chained);
    }
    // Kept for the test, which learns from it that the conclusion has run.
    std::shared_ptr<BTViewAnimation> chained;

private:
    std::shared_ptr<BTAnimator> _animator;
    std::shared_ptr<platform::View> _next;
};

// The new animation makes its first step (time 0) in the tick that ended the one that registered it, wherever the
// animation it replaces stood, and every other animation steps in that tick too.
TEST_F(ViewAnimationTest, AnAnimationRegisteredByAConclusionStepsInTheSameTick)
{
    struct Case {
        char const* name;
        bool replacesAnEarlierOne;
        bool anotherFollows;
    };
    Case const cases[] = {
        {"for a view at rest", false, false},
        {"replacing one that stands before it", true, false},
        {"replacing one before it, with another behind it", true, true},
    };
    for (auto const& c : cases) {
        // A new animator and new views for each case, so that no animation of one case is still
        // registered in the next.
        auto chainer = BTAnimator::make();
        auto first = platform::View::make(Rect(0, 0, 10, 10));
        auto next = platform::View::make(Rect(0, 0, 10, 10));
        auto behind = platform::View::make(Rect(0, 0, 10, 10));
        for (auto const& v : {first, next, behind})
            superview->addSubview(v);
        if (c.replacesAnEarlierOne) {
            auto earlier = BTViewAnimation::make(next, 1.0f);
            // Moves only y, so the view's x is still 0 when the replacement starts, and the same x
            // can be expected in all three cases.
            earlier->setEndOrigin({0, 300});
            chainer->setAnimation(earlier);
        }
        auto chaining = std::make_shared<Chaining>(first, chainer, next);
        chainer->setAnimation(chaining);
        if (c.anotherFollows) {
            auto other = BTViewAnimation::make(behind, 0.5f);
            other->setEndOrigin({100, 0});
            chainer->setAnimation(other);
        }
        loop.advanceFrames(14); // the first step and 13 more: 13/60 s, past the 0.2 s of the first one
        ASSERT_NE(chaining->chained, nullptr) << c.name;
        if (c.anotherFollows) {
            // 13/60 s of 0.5 s gives 43.3. Had this animation missed its step in the tick of the
            // replacement, it would still be at 40.
            EXPECT_NEAR(behind->frame().origin.x, 100 * (13.0 / 60.0) / 0.5, 0.01) << c.name << ": not skipped";
        }
        // Time 0 was in the tick of the conclusion, so six frames make 0.1 s and half of 50 is 25.
        // With a first step one tick later only 5/12 of the way would be done, about 20.8.
        loop.advanceFrames(6);
        EXPECT_FLOAT_EQ(next->frame().origin.x, 25) << c.name << ": halfway 0.1 s later";
        // Long enough for the 0.5 s animation of the view behind as well.
        loop.advanceFrames(40);
        EXPECT_FALSE(chainer->isRunning()) << c.name;
    }
}

// Single precision: start + (end - start) * 1 misses the end in about one case in six.
TEST_F(ViewAnimationTest, TheLastStepIsExactlyTheEndFrame)
{
    struct Case {
        Rect start;
        Rect end;
    };
    // clang-format off
    Case const cases[] = {
        {Rect(70.124f, 91.248f, 95.346f, 26.031f), Rect(3.368f, 1.249f, 17.204f, 8.832f)},
        {Rect(26.031f, 70.124f, 91.248f, 97.775f), Rect(8.832f, 3.368f, 1.249f, 33.09f)},
    };
    // clang-format on
    for (auto const& c : cases) {
        // The same view serves both cases, so it is put at the start frame before animate() is
        // called.
        view->setFrame(c.start);
        auto animation = animate(view);
        animation->setEndOrigin(c.end.origin);
        animation->setEndSize(c.end.size);
        // The final size must match the end size here, or the conclusion would restore the start
        // size and hide what the last step did.
        animation->setFinalSize(c.end.size);
        loop.advanceFrames(20);
        ASSERT_FALSE(animator->isRunning());
        EXPECT_EQ(view->frame(), c.end) << "from " << c.start.origin.x << ", " << c.start.origin.y;
    }
}

TEST_F(ViewAnimationTest, FinishingTheAnimationsWithinAViewEndsThemNowAndLeavesTheOthers)
{
    auto inner = platform::View::make(Rect(0, 0, 5, 5));
    auto other = platform::View::make(Rect(0, 0, 10, 10));
    view->addSubview(inner);
    superview->addSubview(other);
    auto outer = animate(view);
    outer->setEndOrigin({100, 0});
    outer->setEndSize({0, 10});
    outer->setHiddenStateAtEnd(true);
    animate(inner)->setEndOrigin({3, 3});
    animate(other)->setEndOrigin({40, 0});
    loop.advanceFrames(3);
    // Three frames are the first step and two more, a sixth of the way, so both animations are cut
    // short. The view itself counts as within, as do its subviews; its sibling does not.
    animator->finishAnimationsWithin(*view);
    EXPECT_EQ(view->frame(), Rect(100, 0, 10, 10)) << "at its end origin, with its final size";
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(inner->frame().origin, (Point {3, 3}));
    EXPECT_EQ(animator->animationWithTarget(view.get()), nullptr);
    EXPECT_EQ(animator->animationWithTarget(inner.get()), nullptr);
    EXPECT_TRUE(animator->isRunning()) << "the other view's animation goes on";
    EXPECT_LT(other->frame().origin.x, 40);
    // Eighteen frames in all for the sibling, more than the fourteen it needs.
    loop.advanceFrames(15);
    EXPECT_EQ(other->frame().origin.x, 40);
}

} // namespace
