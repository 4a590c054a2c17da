#pragma once

#include <memory>

#include "blocks/BTBlock.h"

class BTSoundBlock;

// What a project file holds: the blocks of the three canvases and of the toolbox of kept sounds, the sound in the
// result container (or none), and the duration and frequency settings. The stock toolboxes are not part of it.
struct BTProject {
    BlockList waveFormBlocks;
    BlockList frequencyBlocks;
    BlockList amplitudeBlocks;
    double duration = 0;
    double frequency = 0;
    std::shared_ptr<BTSoundBlock> resultBlock;
    BlockList toolboxBlocks;
};
