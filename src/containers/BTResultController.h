#pragma once

#include <memory>

class BTSoundBlock;

// What the result container tells the document that owns its window: a sound was dropped on it and is now the
// current sound.
class BTResultController {
public:
    virtual ~BTResultController() = default;
    virtual void resultContainerSoundBlockDropped(std::shared_ptr<BTSoundBlock> soundBlock) = 0;
};
