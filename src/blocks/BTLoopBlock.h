#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "blocks/BTContainerBlock.h"
#include "platform/controls/TextFieldDelegate.h"

namespace platform {
class TextField;
}

// A container block whose inner blocks play a number of times in a row within the block's share of the curve.
// The count is typed into a field at the top of the left strip; the help button sits at its bottom. Main thread
// only.
class BTLoopBlock : public BTContainerBlock, public platform::TextFieldDelegate {
    struct Private { };

public:
    // The largest count that may be typed; the program may set any count but 0.
    static constexpr uint32_t maximumTypedLoopCount = 1000;

    static std::shared_ptr<BTLoopBlock> make();
    explicit BTLoopBlock(Private);

    uint32_t loopCount() const { return _loopCount; }
    // 0 is ignored; any other count is taken, as one undoable step, and shown in the field.
    void setLoopCount(uint32_t loopCount);
    platform::TextField& loopCountField() const { return *_loopCountField; }
    // Every edit: a whole number from 1 to 1000 other than the count is taken at once; anything else (nothing, text,
    // 0, a sign, a fraction, beyond 1000) puts the count back in the field and records nothing.
    void controlTextDidChange(platform::TextField& field) override;

    // The inner canvas played loopCount times over the block's samples.
    std::unique_ptr<BTSynthesizer> synthesizerWithSampleCount(uint32_t sampleCount) const override;

    std::vector<std::string> archiveClassChain() const override;
    void encode(platform::KeyedArchiver& archiver) const override;
    // A missing count, or 0, leaves the new block's.
    void decode(BTBlockDecoder& decoder) override;

protected:
    std::shared_ptr<BTBlock> makeBlockOfSameKind() const override { return make(); }
    void copyStateFrom(BTBlock const& source) override;
    // The field keeps its distance from the top edge when the block changes height.
    void layoutSubviews() override;
    platform::Color stripColor() const override;

private:
    void createTextField();
    void createHelpButton();
    // The whole number the field holds, digits only; none for anything else.
    std::optional<uint32_t> typedCount() const;
    void showLoopCount();

    uint32_t _loopCount = 0;
    std::shared_ptr<platform::TextField> _loopCountField; // one of the block's subviews
};
