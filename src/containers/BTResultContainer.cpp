#include "containers/BTResultContainer.h"

#include <algorithm>

#include "blocks/BTSoundBlock.h"
#include "containers/BTResultController.h"

using platform::Point;
using platform::Rect;
using platform::Size;

void BTResultContainer::setSoundBlock(std::shared_ptr<BTSoundBlock> soundBlock)
{
    if (soundBlock == this->soundBlock())
        return;
    if (!soundBlock) {
        setBlocks({});
        return;
    }
    soundBlock->setPosition(BTBlock::bothHalves);
    setBlocks({soundBlock});
}

std::shared_ptr<BTSoundBlock> BTResultContainer::soundBlock() const
{
    for (auto const& block : blocks()) {
        if (auto sound = std::dynamic_pointer_cast<BTSoundBlock>(block))
            return sound;
    }
    return nullptr;
}

// A sound shrinking away keeps its zero width; only the height of a waiting block tells that it is placed.
Rect BTResultContainer::layoutRectForBlock(BTBlock const& block, Rect previous) const
{
    Size end = block.animationEndSize();
    float c = cornerWidth();
    if (previous == Rect())
        return Rect(c, c, end.width > 0 ? bounds().width() - 2 * c : end.width, end.height);
    return Rect(bounds().maxX(), c, end.width, c);
}

bool BTResultContainer::acceptsBlock(BTBlock const& source, Point) const
{
    return dynamic_cast<BTSoundBlock const*>(&source) != nullptr;
}

// The drag started on a sound, so one of the dropped blocks is a sound (or a copy of one); the document is given
// only that, and the container keeps nothing else.
void BTResultContainer::concludeDrop(BlockList const& dropped)
{
    auto found = std::find_if(dropped.begin(), dropped.end(),
        [](auto const& block) { return dynamic_cast<BTSoundBlock*>(block.get()) != nullptr; });
    if (found == dropped.end())
        return;
    auto sound = std::static_pointer_cast<BTSoundBlock>(*found);
    for (auto const& block : blocks()) {
        if (block != sound)
            block->removeFromSuperview();
    }
    if (_controller)
        _controller->resultContainerSoundBlockDropped(sound);
}
