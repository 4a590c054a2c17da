/*
 * Runs the desktop application's real event loop and checks what wakes it, what it waits for and
 * what ends it. The fixture puts one window in the shared application and arms a guard timer. A
 * test queues its work with soon(), because run() holds the thread until it returns, and run()
 * returns once the window is gone. The view's mouseDown() spins a modal loop of its own inside
 * that run, so a test can act in the middle of it.
 */
#include <gtest/gtest.h>
#include <thread>

#include "platform/event/ModalLoop.h"
#include "platform/host/desktop/DesktopApplication.h"
#include "platform/runloop/MainThreadSignal.h"
#include "platform/runloop/RunLoop.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

using platform::DesktopApplication;
using platform::Event;
using platform::EventType;
using platform::Rect;
using platform::RunLoop;
using platform::View;
using platform::Window;

namespace {

// Waits in a modal loop for three periodic events, the way a drag waits while the pointer rests.
class PeriodicWaiter : public View {
public:
    using View::View;
    std::function<void(int)> afterEach;
    int received = 0;

    void mouseDown(Event const&) override
    {
        window()->startPeriodicEvents(0.01, 0.01);
        platform::ModalLoop loop(*window());
        for (int i = 0; i < 3; ++i) {
            loop.nextEventMatchingMask(platform::periodicMask);
            ++received;
            if (afterEach)
                afterEach(received);
        }
        // Periodic events go on until they are stopped, and after the third one no wait is left
        // here to take them.
        window()->stopPeriodicEvents();
        done = true;
    }
    bool done = false;
};

// A desktop window with one view, closed by a guard timer if a test goes wrong, so that run() always returns.
struct DesktopWindow : ::testing::Test {
    DesktopApplication& application = *DesktopApplication::shared();
    std::shared_ptr<Window> window = Window::make(Rect(0, 0, 200, 100));
    std::shared_ptr<PeriodicWaiter> view = std::make_shared<PeriodicWaiter>(Rect(0, 0, 200, 100));
    std::shared_ptr<platform::Timer> guard;

    DesktopWindow()
    {
        window->setContentView(view);
        application.addWindow(window);
        window->show();
        // The timer holds the window weakly: a strong reference would keep it alive, and the
        // release test needs its weak pointer to expire.
        std::weak_ptr<Window> weak = window;
        guard = RunLoop::main().scheduleTimer(5, false, [weak] {
            ADD_FAILURE() << "the test timed out";
            if (auto w = weak.lock())
                w->close();
        });
    }
    // The main run loop outlives the fixture, so a guard left armed could report a timeout in a
    // later test.
    ~DesktopWindow() override { guard->invalidate(); }

    // Runs work from the event loop, once it runs.
    void soon(std::function<void()> work) { RunLoop::main().scheduleTimer(0, false, std::move(work)); }
    void pressView()
    {
        window->postEvent(Event::mouse(EventType::LeftMouseDown, {50, 50}));
        window->dispatchQueuedEvents();
    }
};

} // namespace

TEST_F(DesktopWindow, SignalRaisedOnAnotherThreadWakesTheLoop)
{
    bool delivered = false;
    platform::MainThreadSignal signal([&] {
        delivered = true;
        window->close();
    });
    std::thread other;
    // The thread is started from inside the loop, so the signal is raised while run() is already
    // under way.
    soon([&] { other = std::thread([&] { signal.raise(); }); });
    EXPECT_EQ(application.run(), 0);
    other.join();
    EXPECT_TRUE(delivered);
}

TEST_F(DesktopWindow, ModalLoopTakesPeriodicEventsFromANestedLoop)
{
    soon([&] {
        pressView();
        window->close();
    });
    application.run();
    EXPECT_EQ(view->received, 3);
    EXPECT_TRUE(view->done);
}

TEST_F(DesktopWindow, ClosedWindowIsReleasedAndTheLastOneEndsRun)
{
    std::weak_ptr<Window> weak = window;
    // Only the application holds the window now.
    soon([shown = window.get()] { shown->close(); });
    window.reset();
    application.run();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(application.windows().empty());
}

TEST_F(DesktopWindow, TerminateWaitsForTheModalLoopToFinish)
{
    view->afterEach = [&](int received) {
        if (received == 1)
            application.terminate();
        // Terminate is asked for at the first event, so this looks at the window during that event
        // and the two after it.
        EXPECT_FALSE(application.windows().empty()) << "closed in the middle of the loop";
    };
    soon([&] { pressView(); });
    application.run();
    EXPECT_EQ(view->received, 3);
    EXPECT_TRUE(application.windows().empty());
}
