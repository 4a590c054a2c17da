/*
 * Plays whole drags from scripted events and checks what the destinations and the source are told.
 * A test queues its events with script() and then calls Source::drag, which returns once the drag
 * has ended, so the events must be queued beforehand. Destination logs every call with its
 * location and the operations offered, and answers from its public fields; its onCall hook lets a
 * test step in while the drag is running. Source supplies the picture and logs how each drag
 * ended. TwoWindows puts them into two windows, so that positions pass through view, window and
 * screen coordinates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/drag/DragImageOverlay.h"
#include "platform/drag/DragSession.h"
#include "platform/drag/DraggingDestination.h"
#include "platform/drag/DraggingInfo.h"
#include "platform/drag/DraggingSource.h"
#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFocus.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "platform/view/WindowHost.h"

using namespace platform;

namespace {

constexpr char const* type = "TestPboardType";
// Link is left out on purpose of the table below: holding Control narrows to Link, so with this
// mask it leaves nothing.
constexpr DragOperationMask everything = DragOperation::Copy | DragOperation::Move | DragOperation::Delete;

// Writes down what a drag tells it and answers as it is told.
class Destination : public View, public DraggingDestination {
public:
    static std::shared_ptr<Destination> make(Rect frame)
    {
        auto destination = std::make_shared<Destination>(frame);
        destination->registerForDraggedTypes({type});
        return destination;
    }
    using View::View;

    DragOperationMask draggingEntered(DraggingInfo const& info) override { return record("entered", info); }
    DragOperationMask draggingUpdated(DraggingInfo const& info) override { return record("updated", info); }
    void draggingExited(DraggingInfo const& info) override { record("exited", info); }
    // The comma runs record for its log entry and drops the operation it returns; the field alone
    // decides. performDragOperation does the same.
    bool prepareForDragOperation(DraggingInfo const& info) override { return record("prepare", info), prepares; }
    bool performDragOperation(DraggingInfo const& info) override { return record("perform", info), performs; }
    void concludeDragOperation(DraggingInfo const& info) override { record("conclude", info); }
    bool wantsPeriodicDraggingUpdates() const override { return wantsPeriodicUpdates; }
    bool takesDragsFromSource(DraggingSource const&) const override { return takesDrags; }
    void drawRect(GraphicsContext& context, Rect) override { context.fillRect(bounds(), Color::whiteColor()); }

    std::vector<std::string> calls;
    std::vector<Point> locations;
    std::vector<DragOperationMask> offered;
    DragOperationMask answer = DragOperation::Copy;
    bool prepares = true;
    bool performs = true;
    bool wantsPeriodicUpdates = false;
    bool takesDrags = true;
    std::function<void(std::string const&)> onCall;

private:
    // The log entry is complete before onCall runs, so a hook that closes a window or removes this
    // view still leaves its call on record. The answer is read afterwards, which lets a hook
    // change it but also means that the view must stay alive until record returns.
    DragOperationMask record(std::string call, DraggingInfo const& info)
    {
        calls.push_back(call);
        locations.push_back(info.draggingLocation());
        offered.push_back(info.draggingSourceOperationMask());
        if (onCall)
            onCall(call);
        return answer;
    }
};

// Starts drags of a red 40 × 40 picture of itself and writes down how they ended.
class Source : public View, public DraggingSource {
public:
    static std::shared_ptr<Source> make(Rect frame) { return std::make_shared<Source>(frame); }
    using View::View;

    DragOperationMask draggingSourceOperationMaskForLocal(bool isLocal) const override
    {
        // A drag asked about as non-local is offered nothing.
        return isLocal ? mask : DragOperation::None;
    }
    bool ignoreModifierKeysWhileDragging() const override { return ignoresModifiers; }
    void draggedImage(Image const&, Point at, DragOperationMask operation) override
    {
        // Both lists grow by one for each drag that ended, so their length also tells how many
        // drags ran.
        endedAt.push_back(at);
        endedWith.push_back(operation);
    }
    // The drag from a point of the view, its first drag event not queued but handed over, as a press does.
    DragOperationMask drag(Point from, uint32_t modifierFlags = 0)
    {
        // A drag event carries window coordinates: (5, 5) in the source at (10, 10) becomes (15,
        // 15).
        auto event = Event::mouse(EventType::LeftMouseDragged, convertPointToView(from, nullptr), modifierFlags);
        // The picture starts at the view's origin, so the point pressed is also the distance from
        // the picture's lower left corner to the pointer, which the drag keeps. The source asks
        // for a slide back, so a refused drag leaves the picture on show for a while.
        return dragImage(picture(), Point {}, Size {}, event, type, *this, SlideBack::Yes);
    }
    static std::shared_ptr<Image> picture()
    {
        auto image = Image::make(Size {40, 40});
        // Drawing goes into the image while this focus is alive.
        ImageFocus focus(*image);
        focus.context().fillRect(Rect(0, 0, 40, 40), Color::colorWithDeviceRed(1, 0, 0, 1));
        return image;
    }

    DragOperationMask mask = everything;
    bool ignoresModifiers = false;
    std::vector<Point> endedAt;
    std::vector<DragOperationMask> endedWith;
};

struct ScaledHost : WindowHost {
    explicit ScaledHost(float scale)
        : scale(scale)
    {
    }
    void invalidate(Rect) override { }
    // Waiting means that the queue is empty while something still wants events. Throwing makes a
    // script without a release fail instead of hanging the test.
    void waitForEvents(Window&, EventMask) override { throw std::runtime_error("the script ran dry"); }
    // Counts the requests and starts no timer; the periodic events in these tests come from the
    // script.
    void startPeriodicEvents(double, double) override { ++periodicStarts; }
    void stopPeriodicEvents() override { }
    float backingScaleFactor() const override { return scale; }
    float scale;
    int periodicStarts = 0;
};

// Two windows side by side on the screen: A (0, 0) and B (500, 0), each 400 × 300; the source in A at (10, 10),
// a destination in each.
struct TwoWindows {
    TwoWindows()
    {
        // The windows and views are initialized before this body runs, although they are declared
        // further down.
        for (auto const& window : {a, b}) {
            window->setContentView(View::make());
            window->show();
        }
        a->contentView()->addSubview(source);
        a->contentView()->addSubview(inA);
        b->contentView()->addSubview(inB);
    }
    // Each call makes a new script on window A, also for events over B. Scripts made one after the
    // other play in that order within one drag.
    EventScript script() { return EventScript(*a); }

    std::shared_ptr<Window> a = Window::make(Rect(0, 0, 400, 300));
    std::shared_ptr<Window> b = Window::make(Rect(500, 0, 400, 300));
    std::shared_ptr<Source> source = Source::make(Rect(10, 10, 40, 40));
    std::shared_ptr<Destination> inA = Destination::make(Rect(100, 100, 200, 100));
    std::shared_ptr<Destination> inB = Destination::make(Rect(100, 100, 200, 100));
};

class DragSessionTest : public testing::Test, public TwoWindows { };

using Calls = std::vector<std::string>;

TEST_F(DragSessionTest, DestinationsAcrossWindowsHearTheDragPassAndTheOneUnderTheReleaseTakesIt)
{
    // Differs from the Copy that A's destination answers, so the result shows whose answer
    // counted.
    inB->answer = DragOperation::Move;
    script()
        .mouseDragged(*inA, Point {10, 10})
        .mouseDragged(*inA, Point {20, 10})
        .mouseDragged(*inB, Point {30, 40})
        .mouseUp(*inB, Point {31, 40});
    EXPECT_EQ(source->drag(Point {5, 5}), DragOperation::Move);
    EXPECT_EQ(inA->calls, (Calls {"entered", "updated", "exited"}));
    // The release first updates the destination with its own position, then the drop follows. The
    // second location, x 131, is that of the release.
    EXPECT_EQ(inB->calls, (Calls {"entered", "updated", "prepare", "perform", "conclude"}));
    EXPECT_EQ(inB->locations[0], (Point {130, 140})) << "in the coordinates of B's window";
    EXPECT_EQ(inB->locations[1], (Point {131, 140}));
    EXPECT_EQ(source->endedWith, (std::vector<DragOperationMask> {DragOperation::Move}));
    // The pointer grabbed the picture 5 points in from its lower left; it ended there in screen coordinates.
    EXPECT_EQ(source->endedAt, (std::vector<Point> {Point {500 + 131 - 5, 140 - 5}}));
    EXPECT_FALSE(a->dragImageOverlay().isShown());
    EXPECT_FALSE(b->dragImageOverlay().isShown());
}

TEST_F(DragSessionTest, OnlyShownRegisteredViewsUnclippedAtThePointerReceive)
{
    // A registered view hidden; one whose superview clips it at x 50; an unregistered one over a registered one.
    auto hidden = Destination::make(Rect(0, 0, 50, 50));
    hidden->setHidden(true);
    // The clip ends at x 50 while the view inside it reaches x 100. The point (75, 225) is within
    // the inner view's frame but outside the clip, so nothing there receives the drag.
    auto clip = View::make(Rect(0, 200, 50, 50));
    auto clipped = Destination::make(Rect(0, 0, 100, 50));
    clip->addSubview(clipped);
    auto plain = View::make(Rect(10, 10, 20, 20));
    // The plain view lies inside B's destination. A point over it hits the plain view first, and
    // the search for a registered view goes on to its superviews.
    inB->addSubview(plain);
    b->contentView()->addSubview(hidden);
    b->contentView()->addSubview(clip);
    script()
        .mouseDragged(*b->contentView(), Point {10, 10})
        .mouseDragged(*b->contentView(), Point {75, 225})
        .mouseDragged(*b->contentView(), Point {25, 225})
        .mouseUp(*plain, Point {5, 5});
    source->drag(Point {5, 5});
    EXPECT_TRUE(hidden->calls.empty());
    EXPECT_EQ(clipped->calls, (Calls {"entered", "exited"})) << "only within its superview's frame";
    EXPECT_EQ(inB->calls, (Calls {"entered", "prepare", "perform", "conclude"}))
        << "the nearest registered view above the one hit, entered at the release";
    EXPECT_TRUE(inA->calls.empty());
}

TEST_F(DragSessionTest, ADestinationThatTurnsTheSourceDownIsPassedOverForTheOneAroundIt)
{
    auto inner = Destination::make(Rect(10, 10, 50, 50));
    inner->takesDrags = false;
    // The inner view covers x and y 10 to 60 of the outer one, so the second move, to (150, 50),
    // is beside it but still over the outer one.
    inB->addSubview(inner);
    script()
        .mouseDragged(*inner, Point {10, 10})
        .mouseDragged(*inB, Point {150, 50})
        .mouseDragged(*inner, Point {20, 10})
        .mouseDragged(*b->contentView(), Point {10, 10})
        .mouseUp(*b->contentView(), Point {10, 10});
    source->drag(Point {5, 5});
    EXPECT_TRUE(inner->calls.empty());
    EXPECT_EQ(inB->calls, (Calls {"entered", "updated", "updated", "exited"}))
        << "one destination all along, over the inner view and beside it";
}

TEST_F(DragSessionTest, HeldModifiersNarrowTheOfferedOperations)
{
    // Each row gives what the source offers, the modifiers held, and what is left. Option and
    // Command keep Copy alone, Control keeps Link alone, and Shift changes nothing. What was not
    // offered is not added: Move with Option held gives none.
    struct Case {
        char const* name;
        uint32_t flags;
        DragOperationMask offered;
        DragOperationMask narrowed;
    };
    using namespace DragOperation;
    // clang-format off
    Case const cases[] = {
        {"nothing held",          0,                     everything, everything},
        {"Shift",                 ModifierFlag::Shift,   everything, everything},
        {"Option (Alt)",          ModifierFlag::Option,  everything, Copy},
        {"Command (Ctrl)",        ModifierFlag::Command, everything, Copy},
        {"Option, no copy",       ModifierFlag::Option,  Move,       None},
        {"Control (Super)",       ModifierFlag::Control, everything, None},
        {"Control, with link",    ModifierFlag::Control, Link | Copy, Link},
        {"Control beats Option",  ModifierFlag::Control | ModifierFlag::Option, everything, None},
    };
    // clang-format on
    for (auto const& c : cases)
        EXPECT_EQ(narrowedByModifiers(c.offered, c.flags), c.narrowed) << c.name;

    // Changing the modifiers without moving the pointer updates the destination too. The entry
    // offers Copy, releasing the key offers everything, and Control offers nothing from then on.
    script()
        .mouseDragged(*inA, Point {10, 10}, ModifierFlag::Option)
        .flagsChanged(0)
        .flagsChanged(ModifierFlag::Control)
        .mouseUp(*inA, Point {10, 10}, ModifierFlag::Control);
    source->drag(Point {5, 5});
    // Five calls, five offers, the last one made with the exit. The destination still answers Copy
    // at the release, but Copy is no longer offered, so it hears an exit and no prepare.
    EXPECT_EQ(inA->offered, (std::vector<DragOperationMask> {Copy, everything, None, None, None}));
    EXPECT_EQ(inA->calls, (Calls {"entered", "updated", "updated", "updated", "exited"}))
        << "an answer outside what is offered is none";

    inA->calls.clear();
    inA->offered.clear();
    source->ignoresModifiers = true;
    // With no move before it, the release itself enters the destination, so the first offer is the
    // one to look at.
    script().mouseUp(*inA, Point {10, 10}, ModifierFlag::Option);
    source->drag(Point {5, 5}, ModifierFlag::Option);
    EXPECT_EQ(inA->offered.front(), everything) << "a source that ignores them";
}

TEST_F(DragSessionTest, PeriodicUpdatesReachOnlyDestinationsThatWantThem)
{
    auto host = std::make_unique<ScaledHost>(1);
    // The window takes the host over, so this plain pointer is good until setHost(nullptr) below;
    // the count has to be read before that.
    auto* hostOfA = host.get();
    a->setHost(std::move(host));
    // A's destination does not ask for periodic updates, so neither of these two events may show
    // in its log.
    script().mouseDragged(*inA, Point {10, 10}).periodic().periodic();
    script().mouseDragged(*inB, Point {10, 10}).periodic().mouseUp(*inB, Point {10, 10});
    inB->wantsPeriodicUpdates = true;
    source->drag(Point {5, 5});
    EXPECT_EQ(inA->calls, (Calls {"entered", "exited"}));
    // The first update is the periodic event, the second is the release.
    EXPECT_EQ(inB->calls, (Calls {"entered", "updated", "updated", "prepare", "perform", "conclude"}));
    EXPECT_EQ(hostOfA->periodicStarts, 4) << "at the start and again at every move, so they come while it rests";
    a->setHost(nullptr);
}

TEST_F(DragSessionTest, AReleaseWithNoOperationOrOutsideEveryWindowIsRefusedAndThePictureSlidesBack)
{
    // Puts the slide back on a clock that moves when the test advances it, so that the half way
    // position is exact.
    ManualRunLoop loop;
    inA->answer = DragOperation::None;
    script().mouseDragged(*inA, Point {10, 10}).mouseUp(*inA, Point {15, 10});
    EXPECT_EQ(source->drag(Point {5, 5}), DragOperation::None);
    EXPECT_EQ(inA->calls, (Calls {"entered", "updated", "exited"}));
    auto& overlay = a->dragImageOverlay();
    ASSERT_TRUE(overlay.isShown());
    // The release at (15, 10) of the destination is (115, 110) in the window; less the 5 points of
    // the grab, the picture is at (110, 105).
    EXPECT_EQ(overlay.rect(), Rect(110, 105, 40, 40)) << "from where it was let go";
    loop.advance(DragSession::slideBackDuration / 2);
    // The picture came from the source's origin, (10, 10). Half way from (110, 105) is ((110 + 10)
    // / 2, (105 + 10) / 2), which is (60, 57.5).
    EXPECT_EQ(overlay.rect(), Rect(60, 57.5f, 40, 40)) << "half way back, on the run loop's clock";
    loop.advance(DragSession::slideBackDuration / 2);
    EXPECT_FALSE(overlay.isShown()) << "back where it started, and gone";

    inA->calls.clear();
    // X 450 falls in the gap between A, which ends at 400, and B, which begins at 500. The release
    // is outside both windows as well.
    script().mouseDraggedToScreen(Point {450, 100}).mouseUpAtScreen(Point {-100, -100});
    EXPECT_EQ(source->drag(Point {5, 5}), DragOperation::None);
    EXPECT_TRUE(inA->calls.empty());
    EXPECT_EQ(source->endedWith, (std::vector<DragOperationMask> {DragOperation::None, DragOperation::None}));
    EXPECT_TRUE(overlay.isShown()) << "sliding back";
    EXPECT_FALSE(b->dragImageOverlay().isShown());
}

TEST_F(DragSessionTest, ADestinationThatRefusesToPrepareOrPerformTakesNothing)
{
    for (bool prepares : {false, true}) {
        inA->calls.clear();
        inA->prepares = prepares;
        inA->performs = false;
        script().mouseDragged(*inA, Point {10, 10}).mouseUp(*inA, Point {10, 10});
        EXPECT_EQ(source->drag(Point {5, 5}), DragOperation::None);
        // The last call shows where the drop stopped: a refused prepare is not followed by
        // perform, and a failed perform is not followed by conclude.
        EXPECT_EQ(inA->calls.back(), prepares ? "perform" : "prepare");
    }
}

TEST_F(DragSessionTest, AWindowClosingOrEscapeEndsTheDragAsRefused)
{
    struct Case {
        char const* name;
        // Takes the windows as an argument because each case gets a fresh pair; a case that closes
        // a window would spoil the next one.
        std::function<void(TwoWindows&)> callOff;
    };
    Case const cases[] = {
        {"the source's window closes", [](TwoWindows& t) { t.a->close(); }},
        {"another window closes", [](TwoWindows& t) { t.b->close(); }},
        {"Escape",
            [](TwoWindows& t) { t.a->postEvent(Event::key(EventType::KeyDown, "\x1b", KeyCode::Escape), true); }},
    };
    for (auto const& c : cases) {
        TwoWindows t;
        t.script()
            .mouseDragged(*t.inA, Point {10, 10})
            .mouseDragged(*t.inA, Point {20, 10})
            .mouseUp(*t.inA, Point {20, 10});
        // The drag is called off from inside the first call to the destination, with a move and a
        // release still queued. Neither may reach the destination afterwards, so the log has no
        // update and no prepare.
        t.inA->onCall = [&](std::string const& call) {
            if (call == "entered")
                c.callOff(t);
        };
        EXPECT_EQ(t.source->drag(Point {5, 5}), DragOperation::None) << c.name;
        EXPECT_EQ(t.inA->calls, (Calls {"entered", "exited"})) << c.name;
        // A drag that was called off must not leave the session marked as running, or the next
        // drag would be refused.
        EXPECT_FALSE(DragSession::isDragging()) << c.name;
    }
}

TEST_F(DragSessionTest, ADestinationThatLeavesItsWindowWhenEnteredIsNeverDroppedOn)
{
    for (bool heldElsewhere : {true, false}) {
        TwoWindows t;
        // Weak, so that the hook does not keep the view alive. The view owns the hook, and a
        // strong pointer in it would hold the view for good.
        std::weak_ptr<Destination> leaving = t.inB;
        t.inB->onCall = [&](std::string const& call) {
            if (call == "entered")
                leaving.lock()->removeFromSuperview();
        };
        // Points into the view itself, so it may be read just where t.inB still holds the view.
        // The other case looks at the weak pointer instead.
        std::vector<std::string> const* calls = &t.inB->calls;
        if (!heldElsewhere)
            t.inB.reset();
        // Aimed through the content view, since t.inB may be null by now. The point (150, 150)
        // lies in the destination's frame, and once the destination has left, nothing registered
        // is there.
        t.script()
            .mouseDragged(*t.b->contentView(), Point {150, 150})
            .mouseDragged(*t.b->contentView(), Point {150, 150})
            .mouseUp(*t.b->contentView(), Point {150, 150});
        EXPECT_EQ(t.source->drag(Point {5, 5}), DragOperation::None);
        if (heldElsewhere)
            EXPECT_EQ(*calls, (Calls {"entered", "exited"})) << "told that the drag left it";
        else
            EXPECT_TRUE(leaving.expired()) << "let go with its window's hold";
    }
}

TEST_F(DragSessionTest, ADragStartedDuringADragIsRefusedAtOnce)
{
    // Starts as Copy so that the None expected below must have come from the inner call.
    DragOperationMask inner = DragOperation::Copy;
    inA->onCall = [&](std::string const& call) {
        if (call == "entered") {
            auto event = Event::mouse(EventType::LeftMouseDragged, Point {20, 20});
            // Runs inside the outer drag's call to the destination and has to return without
            // taking the outer drag's events; the queued release still ends the outer one with
            // Copy.
            inner = source->dragImage(Source::picture(), Point {}, Size {}, event, type, *source, SlideBack::Yes);
        }
    };
    script().mouseDragged(*inA, Point {10, 10}).mouseUp(*inA, Point {10, 10});
    EXPECT_EQ(source->drag(Point {5, 5}), DragOperation::Copy);
    EXPECT_EQ(inner, DragOperation::None);
    EXPECT_EQ(source->endedWith.size(), 1u) << "the inner one never ran";
}

TEST_F(DragSessionTest, ThePictureIsDrawnAboveEveryViewOfTheWindowUnderThePointerAtItsDensity)
{
    b->setHost(std::make_unique<ScaledHost>(2));
    std::shared_ptr<Image> shown;
    // The window is rendered during the drag, because the picture is gone from it after the drop.
    // Each update replaces the image, and the pointer is at the same place every time.
    inB->onCall = [&](std::string const& call) {
        if (call == "updated")
            shown = ViewRenderer::imageOfWindow(*b);
    };
    script().mouseDragged(*inB, Point {50, 50}).mouseDragged(*inB, Point {50, 50}).mouseUp(*inB, Point {50, 50});
    // Grabbed at its lower left corner, the picture has that corner right at the pointer: (150,
    // 150) in the window.
    source->drag(Point {0, 0});
    ASSERT_NE(shown, nullptr);
    auto bitmap = shown->bestRepresentation();
    // 400 points at a scale of 2.
    EXPECT_EQ(bitmap->pixelsWide(), 800);
    using Pixel = BitmapImageRep::Pixel;
    // Window point (170, 170) lies in the picture (150 to 190) over the white destination; the bitmap runs down.
    EXPECT_EQ(bitmap->pixelAt(340, 2 * (300 - 170)), (Pixel {255, 0, 0, 255}));
    // X 200 is right of the picture, which ends at 190, and (200, 195) is still inside the
    // destination, whose white fill must show there.
    EXPECT_EQ(bitmap->pixelAt(2 * 200, 2 * (300 - 195)), (Pixel {255, 255, 255, 255})) << "beside it, the view";
    b->setHost(nullptr);
}

} // namespace
