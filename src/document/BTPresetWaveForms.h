#pragma once

#include <optional>

#include "blocks/BTBlock.h"

// The wave forms a document offers ready-made, each a list of new blocks on every call: the whistle (one sine
// period), the pig (a square wave at a quarter of full scale) and the mossie (two short pulses, each followed by
// a pause).
class BTPresetWaveForms {
public:
    static constexpr int whistleTag = 0;
    static constexpr int pigTag = 1;
    static constexpr int mossieTag = 2;

    static BlockList whistle();
    static BlockList pig();
    static BlockList mossie();
    // The preset a control's tag chooses; none for any other tag.
    static std::optional<BlockList> withTag(int tag);
};
