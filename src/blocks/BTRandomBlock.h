#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "blocks/BTBlock.h"
#include "platform/controls/ChangeSignal.h"
#include "platform/graphics/BezierPath.h"

namespace platform {
class Slider;
}

// A jagged line through random nodes. The block keeps 200 node values between −1 and 1 and uses the first few of
// them: how many is set by its randomness slider, from 2 nodes (one straight segment) at 0 to all 200 at 1. Its
// picture and its sound use the same nodes with the same signs: as stored in both halves, their sizes in the plus
// half, negated sizes in the minus half. A click rolls new nodes. Main thread only.
class BTRandomBlock : public BTBlock {
    struct Private { };

public:
    static constexpr std::size_t storedNodeCount = 200;

    // Rolls its nodes from the shared sequence of random values.
    static std::shared_ptr<BTRandomBlock> make();
    // With the given nodes, drawing nothing from the sequence (a block read from a project).
    static std::shared_ptr<BTRandomBlock> make(std::vector<double> nodes, float randomness);
    explicit BTRandomBlock(Private);

    std::vector<double> const& nodes() const { return _nodes; }
    // Undoable; a project's nodes are taken as they come.
    void setNodes(std::vector<double> nodes);
    // Replaces the nodes with the next 200 values of the shared sequence; records no undo.
    void randomize();

    float randomness() const { return _randomness; }
    // Kept between 0 and 1 (a value that is not a number counts as 0); a change is one undoable step.
    void setRandomness(float randomness);
    // randomness × 198 + 2 in single precision, truncated: 2 to 200.
    uint32_t nodeCount() const;

    // The closed outline of the shape, in the block's own coordinates.
    std::vector<platform::Point> outline() const;
    platform::BezierPath path() const;
    void draw(platform::GraphicsContext& context) override;
    bool allowsDoubleSize() const override { return true; }
    std::unique_ptr<BTSynthesizer> synthesizerWithSampleCount(uint32_t sampleCount) const override;

    platform::Slider& randomnessSlider() const { return *_slider; }

    std::vector<std::string> archiveClassChain() const override;
    void encode(platform::KeyedArchiver& archiver) const override;
    // The stored nodes replace the new block's; a block stored without them can't be read.
    void decode(BTBlockDecoder& decoder) override;

protected:
    std::shared_ptr<BTBlock> makeBlockOfSameKind() const override { return makeWithControls(); }
    // The copy draws nothing from the sequence: it takes the source's nodes at once.
    void copyStateFrom(BTBlock const& source) override;
    // A click rolls new nodes, as one undoable step; the flip has no meaning for this kind.
    void clicked() override;

private:
    static std::shared_ptr<BTRandomBlock> makeWithControls();
    void createSliderAndHelpButton();
    // The first nodeCount nodes, never more than are stored.
    std::vector<double> usedNodes() const;
    void nodesDidChange();

    std::vector<double> _nodes;
    float _randomness = 0;
    platform::ChangeSignal _randomnessChanged;
    std::shared_ptr<platform::Slider> _slider; // one of the block's subviews
};
