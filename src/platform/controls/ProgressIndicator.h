#pragma once

#include <memory>

#include "platform/runloop/Timer.h"
#include "platform/view/View.h"

namespace platform {

// A progress bar: filled in proportion to its value between the minimum and the maximum, or, when
// indeterminate, a moving stripe pattern while animated. Main thread only.
class ProgressIndicator : public View {
public:
    explicit ProgressIndicator(Rect frame = {});
    ~ProgressIndicator() override;
    static std::shared_ptr<ProgressIndicator> make(Rect frame = {})
    {
        return std::make_shared<ProgressIndicator>(frame);
    }

    double minValue() const { return _minValue; }
    void setMinValue(double value);
    double maxValue() const { return _maxValue; }
    void setMaxValue(double value);
    // Kept between the minimum and the maximum.
    double doubleValue() const { return _value; }
    void setDoubleValue(double value);
    void incrementBy(double delta) { setDoubleValue(_value + delta); }
    // How much of the bar is filled, 0 to 1.
    double fraction() const;

    bool isIndeterminate() const { return _indeterminate; }
    void setIndeterminate(bool indeterminate);
    // An indeterminate bar moves its stripes from a run-loop timer until stopped.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return _timer != nullptr; }
    // How far the stripes have moved, in points.
    float animationPhase() const { return _phase; }

    void drawRect(GraphicsContext& context, Rect dirtyRect) override;

private:
    void clampValue();
    void drawStripes(GraphicsContext& context, Rect bar) const;
    void step();

    double _minValue = 0;
    double _maxValue = 100;
    double _value = 0;
    bool _indeterminate = false;
    float _phase = 0;
    std::shared_ptr<Timer> _timer;
};

} // namespace platform
