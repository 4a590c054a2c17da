/*
 * Runs windows, views and timers without a display: events come from a script, and time from a
 * clock that moves when a test advances it. EventScript queues events on a window, and dispatching
 * sends them to the views. A view that opens a ModalLoop in its mouse-down handler pulls the rest
 * of the gesture out of that same queue before the handler returns. In the timer and signal tests
 * the manual run loop has to exist before anything is attached to the main run loop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/event/ModalLoop.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/runloop/MainThreadSignal.h"
#include "platform/runloop/RunLoop.h"
#include "platform/undo/UndoManager.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

using platform::Event;
using platform::EventType;
using platform::Point;
using platform::Rect;

namespace {

// Follows the mouse in a modal loop from the press to the release, as a resize or a drag does.
class TrackingView : public platform::View {
public:
    using View::View;
    // Holds the press first and then one point per event taken, in the view's own coordinates, so
    // size() - 1 is the number of events taken so far.
    std::vector<Point> path;
    uint32_t releaseFlags = 0;
    // Runs while the loop handles the press (0) and each event it took (1, 2 …).
    std::function<void(platform::ModalLoop&, std::size_t taken)> whileHandling;
    // Events of the gesture that reached the view past its loop.
    int strays = 0;
    // Stays true through the hook call for the release, so a key delivered from there would still
    // count as arriving during the loop.
    bool tracking = false;

    void mouseDown(Event const& event) override
    {
        // Lives as long as this handler, so the whole gesture is handled inside the dispatch of
        // the press and the two overrides below merely count.
        platform::ModalLoop loop(*window());
        tracking = true;
        path.push_back(convertPointFromView(event.locationInWindow(), nullptr));
        for (;;) {
            if (whileHandling)
                whileHandling(loop, path.size() - 1);
            // Only drags and the release match; other events stay queued. When the queue holds
            // nothing more, the call throws and the exception leaves the handler from here.
            auto next = loop.nextEventMatchingMask(platform::leftMouseDraggedMask | platform::leftMouseUpMask);
            path.push_back(convertPointFromView(next.locationInWindow(), nullptr));
            if (next.type() == EventType::LeftMouseUp) {
                releaseFlags = next.modifierFlags();
                // The release returns before the top of the loop is reached again, so it needs its
                // own hook call; after a press and two drags it passes 3.
                if (whileHandling)
                    whileHandling(loop, path.size() - 1);
                tracking = false;
                return;
            }
        }
    }
    void mouseDragged(Event const&) override { ++strays; }
    void mouseUp(Event const&) override { ++strays; }
};

struct OffscreenWindow : ::testing::Test {
    std::shared_ptr<platform::Window> window = platform::Window::make(Rect(0, 0, 200, 200));
    std::shared_ptr<TrackingView> view = std::make_shared<TrackingView>(Rect(50, 50, 100, 100));

    OffscreenWindow()
    {
        window->setContentView(platform::View::make());
        window->contentView()->addSubview(view);
    }
};

} // namespace

// The key sits between two drags, so the loop has to pass over it to reach the next one. The outer
// dispatch sends it once the press handler has returned, which leaves the queue empty.
TEST_F(OffscreenWindow, AModalMouseLoopTakesTheScriptedEvents)
{
    platform::EventScript(*window)
        .mouseDown(*view, Point {10, 10})
        .mouseDragged(*view, Point {20, 15})
        .keyDown("x") // not asked for by the loop: stays queued
        .mouseDragged(*view, Point {30, 20})
        .mouseUp(*view, Point {30, 20}, platform::ModifierFlag::Shift)
        .dispatch();
    EXPECT_EQ(view->path, (std::vector<Point> {{10, 10}, {20, 15}, {30, 20}, {30, 20}}));
    EXPECT_EQ(view->releaseFlags, platform::ModifierFlag::Shift);
    EXPECT_EQ(window->queuedEventCount(), 0u) << "the key event is sent after the loop ends";
}

TEST_F(OffscreenWindow, AModalLoopKeepsTheQueueForItsWholeRun)
{
    struct Case {
        char const* name;
        std::size_t taken; // when the queue is dispatched from inside the loop
        bool nested; // from inside a nested loop that has ended by then
    };
    // clang-format off
    Case const cases[] = {
        {"before the first event is taken", 0, false},
        {"while handling a drag",           1, false},
        {"while handling the release",      3, false},
        {"after a nested loop ended",       1, true},
    };
    // clang-format on
    for (auto const& c : cases) {
        auto tracker = std::make_shared<TrackingView>(Rect(0, 0, 50, 50));
        window->contentView()->addSubview(tracker);
        std::vector<bool> keysDuringTheLoop;
        struct KeyView : platform::View {
            std::function<void()> onKey;
            bool acceptsFirstResponder() const override { return true; }
            void keyDown(Event const&) override { onKey(); }
        };
        auto keys = std::make_shared<KeyView>();
        // Adds one entry per key delivered: a key sent by the dispatch inside the loop would add
        // true, and a key sent twice would add a second entry.
        keys->onKey = [&] { keysDuringTheLoop.push_back(tracker->tracking); };
        window->contentView()->addSubview(keys);
        window->makeFirstResponder(keys.get());
        tracker->whileHandling = [&](platform::ModalLoop& loop, std::size_t taken) {
            if (taken != c.taken)
                return;
            // The declaration is the whole body of the if, so inner is destroyed at the end of
            // this statement, before the dispatch below. Its end must not release the queue that
            // the outer loop still holds.
            if (c.nested)
                platform::ModalLoop inner(loop.window());
            // What a host does when input arrives while the loop works.
            window->dispatchQueuedEvents();
        };
        platform::EventScript(*window)
            .mouseDown(*tracker, Point {10, 10})
            .mouseDragged(*tracker, Point {20, 10})
            .keyDown("k")
            .mouseDragged(*tracker, Point {30, 10})
            .mouseUp(*tracker, Point {30, 10});
        EXPECT_NO_THROW(window->dispatchQueuedEvents()) << c.name;
        EXPECT_EQ(tracker->path, (std::vector<Point> {{10, 10}, {20, 10}, {30, 10}, {30, 10}})) << c.name;
        EXPECT_EQ(tracker->strays, 0) << c.name;
        EXPECT_EQ(keysDuringTheLoop, std::vector<bool> {false}) << c.name << ": the key comes after the loop";
        // The window outlasts this round while the handlers refer to the round's locals, so both
        // views have to leave it here.
        tracker->removeFromSuperview();
        keys->removeFromSuperview();
    }
}

// With no release queued the loop could never finish, so it throws instead of waiting. The message
// has to say both that the queue ran dry and which event was awaited.
TEST_F(OffscreenWindow, AQueueThatRunsDryInAModalLoopFailsWithAMessage)
{
    platform::EventScript(*window).mouseDown(*view, Point {10, 10});
    try {
        window->dispatchQueuedEvents();
        FAIL() << "expected the modal loop to fail";
    } catch (std::runtime_error const& error) {
        EXPECT_NE(std::string(error.what()).find("ran dry"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("left mouse up"), std::string::npos) << error.what();
    }
}

TEST_F(OffscreenWindow, KeysGoToTheFirstResponderAndAlongTheChain)
{
    struct KeyView : platform::View {
        using View::View;
        std::string typed;
        bool acceptsFirstResponder() const override { return true; }
        void keyDown(Event const& event) override { typed += event.characters(); }
    };
    auto keys = std::make_shared<KeyView>(Rect(0, 0, 10, 10));
    auto inner = platform::View::make(Rect(0, 0, 5, 5));
    keys->addSubview(inner);
    window->contentView()->addSubview(keys);
    EXPECT_TRUE(window->makeFirstResponder(inner.get()) == false) << "a plain view refuses to be first responder";
    EXPECT_TRUE(window->makeFirstResponder(keys.get()));
    platform::EventScript(*window).keyDown("a").dispatch();
    window->makeFirstResponder(nullptr);
    ASSERT_TRUE(window->makeFirstResponder(keys.get()));
    keys->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), window.get()) << "a view leaving the window stops being first responder";
    EXPECT_EQ(keys->typed, "a");
}

// Each press registers two undo actions, and one undo() has to run both: 4 goes back to 2. A step
// per registration would give 3, and a single step for both presses 0.
TEST_F(OffscreenWindow, EachDispatchedEventIsOneUndoStep)
{
    platform::UndoManager undo;
    int value = 0;
    struct Clicker : platform::View {
        using View::View;
        std::function<void()> onClick;
        void mouseDown(Event const&) override { onClick(); }
    };
    auto clicker = std::make_shared<Clicker>(Rect(0, 0, 10, 10));
    clicker->onClick = [&] {
        for (int i = 0; i < 2; ++i)
            undo.registerUndo(nullptr, [&value] { --value; });
        value += 2;
    };
    window->contentView()->addSubview(clicker);
    platform::EventScript(*window).mouseDown(*clicker, Point {1, 1}).mouseDown(*clicker, Point {1, 1}).dispatch();
    EXPECT_EQ(value, 4);
    undo.undo();
    EXPECT_EQ(value, 2) << "the second press alone was undone";
}

// The first advance is half an interval, too short to fire. The last jump covers five intervals in
// one go but brings one call, so the count goes from 3 to 4, not 8.
TEST(RunLoop, ARepeatingTimerFiresOnTheManualClock)
{
    platform::ManualRunLoop loop;
    int fired = 0;
    auto timer = platform::RunLoop::main().scheduleTimer(1.0 / 60, true, [&] { ++fired; });
    loop.advance(1.0 / 120);
    EXPECT_EQ(fired, 0);
    loop.advanceFrames(3);
    EXPECT_EQ(fired, 3);
    loop.advance(5.0 / 60);
    EXPECT_EQ(fired, 4) << "missed fire times are skipped, not replayed";
    timer->invalidate();
    loop.advanceFrames(2);
    EXPECT_EQ(fired, 4);
    EXPECT_FALSE(platform::RunLoop::main().nextFireTime().has_value());
}

TEST(RunLoop, ATimerMayInvalidateItselfAndAOneShotFiresOnce)
{
    platform::ManualRunLoop loop;
    int repeating = 0, once = 0;
    // Declared ahead of the call so that the callback can reach the timer through the reference
    // and end it from inside its second run.
    std::shared_ptr<platform::Timer> timer;
    timer = platform::RunLoop::main().scheduleTimer(0.1, true, [&] {
        if (++repeating == 2)
            timer->invalidate();
    });
    // The returned timer is dropped at once and still has to fire, so the run loop must keep it
    // alive by itself.
    platform::RunLoop::main().scheduleTimer(0.1, false, [&] { ++once; });
    for (int i = 0; i < 5; ++i)
        loop.advance(0.1);
    EXPECT_EQ(repeating, 2);
    EXPECT_EQ(once, 1);
}

TEST(RunLoop, TimersLeftOnAManualClockEndWithIt)
{
    int fired = 0;
    std::shared_ptr<platform::Timer> timer;
    {
        platform::ManualRunLoop loop;
        timer = platform::RunLoop::main().scheduleTimer(1.0 / 60, true, [&] { ++fired; });
    }
    EXPECT_FALSE(timer->isValid());
    platform::RunLoop::main().runOnce();
    platform::ManualRunLoop next;
    next.advanceFrames(2);
    EXPECT_EQ(fired, 0) << "neither the system clock nor the next test's clock fires it";
}

TEST(RunLoop, ASignalRaisedOnAnotherThreadReachesTheMainLoop)
{
    platform::ManualRunLoop loop;
    int delivered = 0;
    platform::MainThreadSignal signal([&] { ++delivered; });
    std::thread other([&] {
        signal.raise();
        signal.raise();
    });
    // Both raises are over before the count is read, so a handler called on the raising thread
    // would already show as 1 or 2.
    other.join();
    EXPECT_EQ(delivered, 0) << "nothing runs on the raising thread";
    loop.runOnce();
    EXPECT_EQ(delivered, 1) << "raises before the loop drains run the handler once";
    loop.runOnce();
    EXPECT_EQ(delivered, 1);
}
