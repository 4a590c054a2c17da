#pragma once

#include <memory>

#include "containers/BTBlockContainer.h"

class BTResultController;
class BTSoundBlock;

// The drop target that holds the current sound: one sound block, across both halves and as wide as the container
// between its margins. A sound dropped on it replaces the one there and goes to the document. Main thread only.
class BTResultContainer : public BTBlockContainer {
public:
    static std::shared_ptr<BTResultContainer> make(platform::Rect frame = {})
    {
        return std::make_shared<BTResultContainer>(frame);
    }
    using BTBlockContainer::BTBlockContainer;

    // The document that owns the window; it clears it before it goes.
    BTResultController* controller() const { return _controller; }
    void setController(BTResultController* controller) { _controller = controller; }

    // Replaces the sound shown (none empties the container), recording the old one for undo.
    void setSoundBlock(std::shared_ptr<BTSoundBlock> soundBlock);
    std::shared_ptr<BTSoundBlock> soundBlock() const;

    // The first block fills the container between the margins; any other waits beyond its right edge.
    platform::Rect layoutRectForBlock(BTBlock const& block, platform::Rect previous) const override;
    // Only drags that start on a sound.
    bool acceptsBlock(BTBlock const& source, platform::Point) const override;
    uint32_t proposedIndexOfBlock(BTBlock const&, platform::Point) const override { return 0; }
    int32_t proposedPositionOfBlock(BTBlock const&, platform::Point) const override { return BTBlock::bothHalves; }
    // Keeps the first sound dropped, takes everything else out again, and tells the document.
    void concludeDrop(BlockList const& dropped) override;
    uint32_t dragOperationForSubBlock() const override { return 1 | 16 | 32; }

private:
    BTResultController* _controller = nullptr;
};
