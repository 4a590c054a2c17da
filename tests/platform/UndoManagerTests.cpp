/*
 * Checks how the undo manager gathers registrations into steps, runs them backwards, fills the
 * redo stack, names steps and posts notifications. Most tests change a small counter whose setter
 * registers its own reverse, so an undo calls the same setter and thereby records the redo.
 * Changes are usually made inside one cycle of the main run loop, which forms one step; other
 * tests open groups themselves or leave a group open between cycles. Counters hold a reference to
 * the manager, and registered actions point back to the counter, so both must be alive when an
 * undo runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/runloop/RunLoop.h"
#include "platform/undo/UndoManager.h"

using platform::RunLoop;
using platform::UndoManager;

namespace {

// A model with one undoable value whose setter records the reverse, as the system's setters do.
struct Counter {
    UndoManager& undo;
    int value = 0;

    void set(int v, std::string const& name = {})
    {
        // Setting the same value registers nothing, so it leaves no step that would undo to no
        // effect.
        if (v == value)
            return;
        int old = value;
        // Registering comes before the change: if it throws, as it does without a group when event
        // grouping is off, the value stays as it was. The old value is copied into the action,
        // because value itself has moved on by the time the action runs.
        undo.registerUndo(this, [this, old] { set(old); });
        value = v;
        if (!name.empty())
            undo.setActionName(name);
    }
};

// Runs work as one event would be handled.
void asOneEvent(auto&& work)
{
    // The event's group is closed when this returns, so the next call starts a new step.
    RunLoop::main().performCycle(work);
}

} // namespace

TEST(UndoManager, EverythingRegisteredWhileHandlingOneEventIsOneStep)
{
    UndoManager undo;
    Counter counter {undo};
    asOneEvent([&] {
        counter.set(1);
        counter.set(2);
    });
    asOneEvent([&] { counter.set(3); });
    // The first event went 0, 1, 2 and the second went to 3, so the undos give 2 and then 0, never
    // 1.
    undo.undo();
    EXPECT_EQ(counter.value, 2);
    undo.undo();
    EXPECT_EQ(counter.value, 0) << "both changes of the first event undo together";
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, UndoRunsInReverseAndRedoRestoresWithTheSameName)
{
    UndoManager undo;
    std::vector<std::string> order;
    asOneEvent([&] {
        // A null target is allowed. These actions only note that they ran and register no reverse,
        // which is why redo stays empty.
        undo.registerUndo(nullptr, [&] { order.push_back("first"); });
        undo.registerUndo(nullptr, [&] { order.push_back("second"); });
        undo.setActionName("Flip");
    });
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo Flip");
    undo.undo();
    EXPECT_EQ(order, (std::vector<std::string> {"second", "first"}));
    EXPECT_FALSE(undo.canRedo()) << "the actions registered nothing, so there is nothing to redo";

    Counter counter {undo};
    asOneEvent([&] { counter.set(5, "Move"); });
    undo.undo();
    EXPECT_EQ(counter.value, 0);
    // The setter gets no name when called from an undo, so the manager itself carries "Move" over
    // to the redo step and back again.
    EXPECT_EQ(undo.redoMenuItemTitle(), "Redo Move");
    undo.redo();
    EXPECT_EQ(counter.value, 5);
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo Move");
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, RegistrationsWhileUndoingGoToRedoAndANewChangeClearsRedo)
{
    UndoManager undo;
    Counter counter {undo};
    asOneEvent([&] { counter.set(1); });
    asOneEvent([&] { counter.set(2); });
    undo.undo();
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_TRUE(undo.canRedo());
    undo.undo();
    // The two undos went 2, 1, 0. This redo returns to 1 and leaves the step from 1 to 2 on the
    // redo stack.
    undo.redo();
    EXPECT_EQ(counter.value, 1);
    EXPECT_TRUE(undo.canRedo()) << "a redo must not clear the rest of the redo stack";
    asOneEvent([&] { counter.set(7); });
    EXPECT_FALSE(undo.canRedo()) << "a new change clears redo";
    // Two steps are left, 1 to 7 and 0 to 1, so two undos reach 0.
    undo.undo();
    undo.undo();
    EXPECT_EQ(counter.value, 0);
}

TEST(UndoManager, NestedGroupsUndoAsOneAndEmptyGroupsAreDropped)
{
    UndoManager undo;
    // With event grouping off, a group lasts as long as its UndoGrouping object, and the inner
    // braces decide where each one closes.
    undo.setGroupsByEvent(false);
    Counter counter {undo};
    {
        platform::UndoGrouping outer(undo);
        counter.set(1);
        {
            platform::UndoGrouping inner(undo);
            counter.set(2);
        }
        counter.set(3);
    }
    {
        // Were this group kept, the single undo below would take it and leave the counter at 3.
        platform::UndoGrouping empty(undo);
    }
    undo.undo();
    EXPECT_EQ(counter.value, 0) << "the empty group was dropped, the nested one undid with its parent";
    EXPECT_FALSE(undo.canUndo());
    EXPECT_THROW(counter.set(4), std::logic_error) << "without event grouping a registration needs a group";
}

TEST(UndoManager, DisablingNestsByCount)
{
    UndoManager undo;
    Counter counter {undo};
    asOneEvent([&] {
        platform::UndoRegistrationPause outer(&undo);
        {
            platform::UndoRegistrationPause inner(&undo);
        }
        EXPECT_FALSE(undo.isUndoRegistrationEnabled()) << "one enable does not undo two disables";
        // The value changes but no step is recorded. The outer pause ends with this block.
        counter.set(1);
    });
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    EXPECT_FALSE(undo.canUndo());
    // Both pauses have already enabled registration again, so one more enable has no disable to
    // match and throws.
    EXPECT_THROW(undo.enableUndoRegistration(), std::logic_error);
    platform::UndoRegistrationPause none(nullptr); // a view outside a document pauses nothing
}

TEST(UndoManager, ActionNameAndChangeNotifications)
{
    UndoManager undo;
    Counter counter {undo};
    std::vector<std::string> heard;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Observing with this manager as the object keeps notifications of other managers out of the
    // list. The exact list also shows that undo and redo post no closing of a group.
    auto record = [&](auto const& n) { heard.push_back(n.name); };
    auto closed = center.addObserver(UndoManager::didCloseUndoGroupNotification, &undo, record);
    auto undone = center.addObserver(UndoManager::didUndoChangeNotification, &undo, record);
    auto redone = center.addObserver(UndoManager::didRedoChangeNotification, &undo, record);
    asOneEvent([&] { counter.set(1); });
    undo.setActionName("Change Width"); // after the event: names the last step
    EXPECT_EQ(undo.undoActionName(), "Change Width");
    undo.undo();
    undo.redo();
    EXPECT_EQ(heard,
        (std::vector<std::string> {UndoManager::didCloseUndoGroupNotification, UndoManager::didUndoChangeNotification,
            UndoManager::didRedoChangeNotification}));
}

TEST(UndoManager, RemovingATargetsActionsDropsGroupsLeftEmpty)
{
    UndoManager undo;
    Counter a {undo}, b {undo};
    asOneEvent([&] { a.set(1); });
    asOneEvent([&] {
        a.set(2);
        b.set(1);
    });
    // The first step held only an action of a and disappears. The second keeps the action of b, so
    // one undo resets b, leaves a at 2 and empties the stack.
    undo.removeAllActionsWithTarget(&a);
    undo.undo();
    EXPECT_EQ(b.value, 0);
    EXPECT_EQ(a.value, 2);
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, TheEventGroupClosesWhenTheLoopRunsAndUndoClosesItFirst)
{
    platform::ManualRunLoop loop;
    UndoManager undo;
    Counter counter {undo};
    // The registration opens a group that stays open until the loop runs, and an open group
    // already counts as something to undo.
    counter.set(1); // outside any cycle, as a test calling a setter directly
    EXPECT_TRUE(undo.canUndo());
    loop.runOnce();
    // Opens a second group. The undo takes back only this change, from 2 to 1, because the loop
    // has closed the first.
    counter.set(2);
    undo.undo(); // closes the open group before undoing it
    EXPECT_EQ(counter.value, 1);
}

TEST(UndoManager, ANameGivenBeforeTheFirstRegistrationOfAnEventNamesThatEventsStep)
{
    UndoManager undo;
    Counter counter {undo};
    asOneEvent([&] { counter.set(1, "Move"); });
    asOneEvent([&] {
        // The name has to wait for this event's first registration; given to the last step at
        // once, it would rename "Move".
        undo.setActionName("Flip"); // before anything is recorded, as a click names its flip
        counter.set(2);
    });
    EXPECT_EQ(undo.undoActionName(), "Flip");
    asOneEvent([&] { undo.setActionName("Nothing"); }); // an event that records nothing renames nothing
    EXPECT_EQ(undo.undoActionName(), "Flip");
    undo.undo();
    EXPECT_EQ(undo.undoActionName(), "Move");
}

TEST(UndoManager, ExplicitGroupsInsideOneEventAreNoStepsOfTheirOwn)
{
    // Each event takes the counter from 1 to 3 by way of 2, with explicit groups placed
    // differently. An undo that stopped at 2 would mean a group had become a step of its own.
    struct Case {
        char const* name;
        std::function<void(UndoManager&, Counter&)> event;
        char const* actionName = "";
    };
    auto grouped = [](UndoManager& undo, auto&& work) {
        platform::UndoGrouping group(undo);
        work();
    };
    // clang-format off
    Case const cases[] = {
        {"a group alone",            [&](auto& u, auto& c) { grouped(u, [&] { c.set(2); c.set(3); }); }},
        {"a group, then a change",   [&](auto& u, auto& c) { grouped(u, [&] { c.set(2); }); c.set(3); }},
        {"a change, then a group",   [&](auto& u, auto& c) { c.set(2); grouped(u, [&] { c.set(3); }); }},
        {"two groups",               [&](auto& u, auto& c) { grouped(u, [&] { c.set(2); }); grouped(u, [&] { c.set(3); }); }},
        {"a group named inside",     [&](auto& u, auto& c) { grouped(u, [&] { c.set(2); u.setActionName("Move"); }); c.set(3); }, "Move"},
    };
    // clang-format on
    for (auto const& c : cases) {
        UndoManager undo;
        Counter counter {undo};
        asOneEvent([&] { counter.set(1); });
        asOneEvent([&] { c.event(undo, counter); });
        EXPECT_EQ(undo.groupingLevel(), 0) << c.name;
        undo.undo();
        EXPECT_EQ(counter.value, 1) << c.name << ": one undo takes back the whole event";
        // After the undo the name sits on the redo step. It is empty except in the last case,
        // where a name set in the inner group names the whole event.
        EXPECT_EQ(undo.redoActionName(), c.actionName) << c.name;
        undo.undo();
        EXPECT_EQ(counter.value, 0) << c.name;
        EXPECT_FALSE(undo.canUndo()) << c.name;
    }
}

TEST(UndoManager, RemovingAllActionsMidwayLeavesItUsable)
{
    struct Case {
        char const* name;
        // Records something and then runs it to the point where everything is removed.
        std::function<void(UndoManager&, Counter&)> scenario;
        bool canUndo, canRedo;
        int value;
    };
    // Makes an action that empties the manager while the manager is running it. It refers to the
    // manager and does not own it.
    auto clearing = [](UndoManager& undo) { return [&undo] { undo.removeAllActions(); }; };
    // clang-format off
    Case const cases[] = {
        {"inside an undo",
         [&](auto& u, auto&) { asOneEvent([&] { u.registerUndo(nullptr, clearing(u)); }); u.undo(); },
         false, false, 0},
        {"inside a redo",
         [&](auto& u, auto&) {
             // Two layers are needed: the undo runs the outer action, which registers the clearing
             // one for redo, and the redo then runs that.
             asOneEvent([&] { u.registerUndo(nullptr, [&u, clearing] { u.registerUndo(nullptr, clearing(u)); }); });
             u.undo();
             u.redo();
         },
         false, false, 0},
        {"inside an undo, before it records the redo",
         [&](auto& u, auto& c) {
             asOneEvent([&] { c.set(1); });
             // The clearing drops the earlier step from 0 to 1. The change to 5 comes after it but
             // still during the undo, so its reverse goes to redo: nothing to undo, one step to
             // redo.
             asOneEvent([&] { u.registerUndo(nullptr, [&u, &c] { u.removeAllActions(); c.set(5); }); });
             u.undo();
         },
         false, true, 5},
        {"inside an explicit group",
         [&](auto& u, auto& c) {
             asOneEvent([&] {
                 platform::UndoGrouping group(u);
                 c.set(1);
                 // Removes the record of the first change while the group is still open. The
                 // second change must still be recorded, and the group must still close properly
                 // when its object is destroyed.
                 u.removeAllActions();
                 c.set(2);
             });
         },
         true, false, 2},
    };
    // clang-format on
    for (auto const& c : cases) {
        UndoManager undo;
        Counter counter {undo};
        c.scenario(undo, counter);
        // A level other than 0 would mean that the clearing had upset the balance of opened and
        // closed groups.
        EXPECT_EQ(undo.groupingLevel(), 0) << c.name;
        EXPECT_EQ(undo.canUndo(), c.canUndo) << c.name;
        EXPECT_EQ(undo.canRedo(), c.canRedo) << c.name;
        EXPECT_EQ(counter.value, c.value) << c.name;
    }
}
