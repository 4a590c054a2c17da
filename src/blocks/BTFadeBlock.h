#pragma once

#include <memory>

#include "blocks/BTContainerBlock.h"
#include "platform/controls/ChangeSignal.h"

namespace platform {
class Slider;
}

// A container block that scales its inner curve by a level running in a straight line from a start level to an
// end level, each set by a vertical slider: the start in the strip left of the inner canvas, the end in the strip
// right of it. A new block fades in, from 0 to 1. Its flip changes neither the levels nor the sound. Main thread
// only.
class BTFadeBlock : public BTContainerBlock {
    struct Private { };

public:
    static std::shared_ptr<BTFadeBlock> make();
    explicit BTFadeBlock(Private);

    double leftValue() const { return _leftValue; }
    double rightValue() const { return _rightValue; }
    // A change is one undoable step; the sliders follow. The program's levels are taken as they come.
    void setLeftValue(double value);
    void setRightValue(double value);
    platform::Slider& leftSlider() const { return *_leftSlider; }
    platform::Slider& rightSlider() const { return *_rightSlider; }

    // The inner canvas faded from the start to the end level over the block's samples.
    std::unique_ptr<BTSynthesizer> synthesizerWithSampleCount(uint32_t sampleCount) const override;

    std::vector<std::string> archiveClassChain() const override;
    void encode(platform::KeyedArchiver& archiver) const override;
    // A missing level reads as 0.
    void decode(BTBlockDecoder& decoder) override;

protected:
    std::shared_ptr<BTBlock> makeBlockOfSameKind() const override { return make(); }
    void copyStateFrom(BTBlock const& source) override;
    // Both sliders follow the block's height, and the end slider its right edge.
    void layoutSubviews() override;
    platform::Color stripColor() const override;

private:
    std::shared_ptr<platform::Slider> makeSlider(
        double (BTFadeBlock::*getter)() const, void (BTFadeBlock::*setter)(double), platform::ChangeSignal& changed);
    void createSliders();
    void createHelpButton();
    // A level and the signal that tells its slider.
    void setLevel(double& level, double value, void (BTFadeBlock::*setter)(double), platform::ChangeSignal& changed);

    double _leftValue = 0.0;
    double _rightValue = 0.0;
    platform::ChangeSignal _leftValueChanged;
    platform::ChangeSignal _rightValueChanged;
    std::shared_ptr<platform::Slider> _leftSlider; // subviews of the block
    std::shared_ptr<platform::Slider> _rightSlider;
};
