/*
 * Checks the path a value takes between a model and a control. A control writes through a
 * ValueBinding into the model's setter, the setter stores the value and notifies its ChangeSignal,
 * and the binding hands the model's value back to the control. LevelModel records each real change
 * and registers its undo, so the tests can compare what the mouse did with what the model, the
 * slider and the undo manager hold afterwards. The binding doesn't keep its model alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/controls/Button.h"
#include "platform/controls/ChangeSignal.h"
#include "platform/controls/Slider.h"
#include "platform/controls/ValueBinding.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/undo/UndoManager.h"
#include "platform/view/Window.h"

using namespace platform;

namespace {

// A model with one observable, undoable key, as the blocks have them.
class LevelModel {
public:
    // The undo manager isn't owned and has to outlive the model's last change. Without one,
    // changes are made but can't be undone.
    explicit LevelModel(UndoManager* undoManager = nullptr)
        : _undoManager(undoManager)
    {
    }
    double level() const { return _level; }
    void setLevel(double level)
    {
        // Setting the same value again does nothing, which keeps the recorded calls, the undo
        // steps and the notifications to real changes. It also ends the round trip when a listener
        // writes back the value it was just told.
        if (level == _level)
            return;
        setterCalls.push_back(level);
        // The old value is copied into the block before the level changes. Undo runs this same
        // setter, which registers the opposite change, and that is what makes redo work. The block
        // holds a plain pointer to the model, so undo may run only while the model exists.
        if (_undoManager)
            _undoManager->registerUndo(this, [this, old = _level] { setLevel(old); });
        _level = level;
        // Comes after the new value is stored, because listeners read the level when they are told
        // of a change.
        levelChanged.notify();
    }
    // Refuses anything above the ceiling, keeping its value.
    void setCappedLevel(double level) { setLevel(std::min(level, 0.5)); }

    ChangeSignal levelChanged;
    std::vector<double> setterCalls;

private:
    UndoManager* _undoManager;
    double _level = 0;
};

struct Window400 {
    std::shared_ptr<Window> window = Window::make(Rect(0, 0, 400, 300));
    std::shared_ptr<View> content = View::make();
    // The members are made before this body runs, so views added to the content are in a window
    // from the start.
    Window400() { window->setContentView(content); }
};

} // namespace

TEST(ChangeSignal, SlotsMayDisconnectWhileNotifiedAndConnectionsOutliveTheSignal)
{
    auto signal = std::make_unique<ChangeSignal>();
    int first = 0, second = 0;
    ChangeSignal::Connection a, b;
    // Connected first and so called first; it drops the second slot during the notification that
    // would have reached it next.
    a = signal->connect([&] {
        ++first;
        b.reset();
    });
    b = signal->connect([&] { ++second; });
    signal->notify();
    signal->notify();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0) << "a slot disconnected by an earlier one is skipped at once";

    ChangeSignal copy = *signal;
    copy.notify();
    EXPECT_EQ(first, 2) << "a copied signal has no listeners";

    // The signal goes before its connection does, the order in which a connection must not reach
    // back to it.
    signal.reset();
    a.reset(); // the signal is gone: nothing to do, nothing to crash on
}

TEST(ValueBinding, ReadsWritesAndFollowsTheModelAndLetsGoOfIt)
{
    auto model = std::make_shared<LevelModel>();
    auto binding = ValueBinding<double>::to(model, &LevelModel::level, &LevelModel::setLevel, model->levelChanged);
    std::vector<double> followed;
    binding.onChange([&](double v) { followed.push_back(v); });

    binding.setValue(0.25);
    model->setLevel(0.75);
    EXPECT_EQ(binding.value(), 0.75);
    // One entry came through the binding and one from the model directly, so listeners hear of
    // changes from both sides, once each.
    EXPECT_EQ(followed, (std::vector<double> {0.25, 0.75}));
    EXPECT_EQ(model.use_count(), 1) << "the binding must not keep the model alive";

    model.reset();
    EXPECT_EQ(binding.value(), 0.0) << "a binding whose model is gone reads zero";
    binding.setValue(1.0); // and writes nothing
}

TEST(ValueBinding, AReadOnlyBindingNeverWrites)
{
    auto model = std::make_shared<LevelModel>();
    // The getter answers a double and the binding holds a bool, so zero reads as false and other
    // levels as true.
    auto binding = ValueBinding<bool>::readOnly(model, &LevelModel::level, model->levelChanged);
    EXPECT_TRUE(binding.isReadOnly());
    binding.setValue(true);
    EXPECT_TRUE(model->setterCalls.empty());
}

// The slider of a fade block: bound to a level, moved by the mouse, moved back by undo.
class BoundSlider : public testing::Test {
protected:
    void SetUp() override
    {
        // Made before the model, which keeps the plain pointer to it.
        undoManager = std::make_unique<UndoManager>();
        model = std::make_shared<LevelModel>(undoManager.get());
        slider = Slider::make(Rect(10, 10, 20, 100));
        w.content->addSubview(slider);
        slider->bindValue(
            ValueBinding<double>::to(model, &LevelModel::level, &LevelModel::setLevel, model->levelChanged));
    }
    // The knob's centre for a value: 18-point knob, centres from y 10 to 90.
    static Point at(double value) { return Point {10, float(10 + 80 * value)}; }

    Window400 w;
    std::unique_ptr<UndoManager> undoManager;
    std::shared_ptr<LevelModel> model;
    std::shared_ptr<Slider> slider;
};

TEST_F(BoundSlider, FollowsTheModelsSetter)
{
    {
        // The model registers an undo for each change; the pause keeps this one out, since only
        // the slider's following is tested here.
        UndoRegistrationPause pause(undoManager.get());
        model->setLevel(0.75);
    }
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.75);
    // For 0.75 the knob's centre is at 10 + 80 * 0.75 = 70.
    EXPECT_EQ(slider->knobRect().midY(), at(0.75).y);
}

TEST_F(BoundSlider, DraggingCallsTheSetterAtEveryStepAsOneUndoStep)
{
    EventScript(*w.window)
        .mouseDown(*slider, at(0.5))
        .mouseDragged(*slider, at(0.75))
        .mouseUp(*slider, at(1.0))
        .dispatch();
    // The press itself already moves the value, hence three calls for three events. This is
    // compared before undo, which would add calls of its own.
    EXPECT_EQ(model->setterCalls, (std::vector<double> {0.5, 0.75, 1.0}));
    EXPECT_DOUBLE_EQ(model->level(), 1.0);

    // Three changes were registered, at 0, 0.5 and 0.75, yet a single undo has to go back to 0.
    undoManager->undo();
    EXPECT_DOUBLE_EQ(model->level(), 0.0) << "one drag is one undo step";
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.0) << "the slider follows the setter that undo runs";
    undoManager->redo();
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 1.0);
}

TEST_F(BoundSlider, ShowsWhatTheModelKeptWhenItAdjustsTheValue)
{
    // Takes the place of the binding made in SetUp; the slider then writes through the capped
    // setter only.
    slider->bindValue(
        ValueBinding<double>::to(model, &LevelModel::level, &LevelModel::setCappedLevel, model->levelChanged));
    EventScript(*w.window).mouseDown(*slider, at(0.25)).mouseUp(*slider, at(1.0)).dispatch();
    // The press sets 0.25 and the release asks for 1.0, which the model cuts to 0.5. The slider
    // must show that value and not the place where the mouse was let go.
    EXPECT_DOUBLE_EQ(model->level(), 0.5);
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.5);
}

TEST(EnabledBinding, AControlIsEnabledWhileTheModelSaysSo)
{
    auto model = std::make_shared<LevelModel>();
    auto button = Button::make(Rect(0, 0, 80, 22));
    button->bindEnabled(ValueBinding<bool>::readOnly(model, &LevelModel::level, model->levelChanged));
    // The binding takes effect when it is made: the level is still zero, so the button is disabled
    // without any notification.
    EXPECT_FALSE(button->isEnabled());
    model->setLevel(1);
    EXPECT_TRUE(button->isEnabled());
    button->unbind();
    model->setLevel(0);
    EXPECT_TRUE(button->isEnabled()) << "an unbound control no longer follows";
}
