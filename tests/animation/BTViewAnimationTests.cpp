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
        undo.setGroupsByEvent(false);
        undo.beginUndoGrouping();
    }
    platform::UndoManager* undoManager() const override { return &undo; }
    void setFrameSize(Size size) override
    {
        undo.registerUndo(this, [] {});
        View::setFrameSize(size);
    }
    void removeFromSuperview() override
    {
        undo.registerUndo(this, [] {});
        View::removeFromSuperview();
    }
    mutable platform::UndoManager undo;
};

class ViewAnimationTest : public testing::Test {
protected:
    std::shared_ptr<BTViewAnimation> animate(std::shared_ptr<platform::View> const& view)
    {
        auto animation = BTViewAnimation::make(view);
        animator->setAnimation(animation);
        return animation;
    }
    // The first tick after registration is the animation's first step, at time 0.
    void tick(double seconds = BTAnimator::tickInterval()) { loop.advance(seconds); }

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
    animation->setFinalSize({30, 20});
    tick(0.005); // due only after a whole tick interval
    EXPECT_EQ(view->frame(), Rect(0, 0, 10, 10));
    tick(BTAnimator::tickInterval() - 0.005);
    double start = loop.now();
    EXPECT_EQ(view->frame(), Rect(0, 0, 10, 10)) << "the first step shows time 0";
    while (animator->isRunning()) {
        tick();
        double elapsed = std::min(loop.now() - start, 0.2);
        float f = static_cast<float>(elapsed) / 0.2f;
        if (!animator->isRunning()) {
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
    loop.advanceFrames(4);
    Rect whereTheFirstLeftIt = view->frame();
    auto second = animate(view);
    EXPECT_EQ(animator->animationWithTarget(view.get()), second);
    EXPECT_EQ(second->startFrame(), whereTheFirstLeftIt);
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
    EXPECT_FALSE(platform::RunLoop::main().nextFireTime().has_value());
}

TEST_F(ViewAnimationTest, AnAnimationThatGoesNowhereStillAppliesItsEndState)
{
    auto animation = animate(view);
    animation->setFinalSize({40, 10});
    animation->setHiddenStateAtEnd(true);
    animation->setRemoveAtEnd(true);
    // The first step and 12 more reach 0.2 s in double precision, just short of the float duration.
    loop.advanceFrames(13);
    EXPECT_EQ(view->frame(), Rect(0, 0, 10, 10)) << "no step moves it";
    EXPECT_TRUE(animation->isRunning());
    tick();
    EXPECT_EQ(view->frame().size, (Size {40, 10}));
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->superview(), nullptr);
}

TEST_F(ViewAnimationTest, AVanishingViewEndsHiddenWithItsOldSize)
{
    auto animation = animate(view);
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
    animation->setEndSize({0, 10});
    animation->setFinalSize({20, 10});
    animation->setRemoveAtEnd(true);
    loop.advanceFrames(20);
    ASSERT_EQ(recording->superview(), nullptr);
    EXPECT_EQ(recording->frame().size, (Size {20, 10}));
    EXPECT_TRUE(recording->undo.isUndoRegistrationEnabled());
    recording->undo.endUndoGrouping();
    EXPECT_FALSE(recording->undo.canUndo());
}

TEST_F(ViewAnimationTest, AnAnimationRegisteredByAConclusionStepsInTheSameTick)
{
    class Chaining : public BTViewAnimation {
    public:
        Chaining(std::shared_ptr<platform::View> view, std::shared_ptr<BTAnimator> animator,
            std::shared_ptr<platform::View> next)
            : BTViewAnimation(std::move(view), 0.2f)
            , _animator(std::move(animator))
            , _next(std::move(next))
        {
        }
        void concludeAnimation() override
        {
            BTViewAnimation::concludeAnimation();
            chained = BTViewAnimation::make(_next);
            chained->setEndOrigin({50, 0});
            _animator->setAnimation(chained);
        }
        std::shared_ptr<BTViewAnimation> chained;

    private:
        std::shared_ptr<BTAnimator> _animator;
        std::shared_ptr<platform::View> _next;
    };
    auto next = platform::View::make(Rect(0, 0, 10, 10));
    superview->addSubview(next);
    auto chaining = std::make_shared<Chaining>(view, animator, next);
    animator->setAnimation(chaining);
    loop.advanceFrames(14);
    ASSERT_NE(chaining->chained, nullptr);
    EXPECT_TRUE(animator->isRunning());
    // Its first step (time 0) came in the tick that ended the first one, so 0.1 s later it is halfway.
    loop.advanceFrames(6);
    EXPECT_FLOAT_EQ(next->frame().origin.x, 25);
    loop.advanceFrames(10);
    EXPECT_FALSE(animator->isRunning());
}

} // namespace
