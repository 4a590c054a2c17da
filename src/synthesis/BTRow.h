#pragma once

#include <concepts>
#include <vector>

#include "synthesis/BTRowPiece.h"

// A row of pieces read left to right as one synthesizable: silence when empty, else the pieces one after another.
// It refers to the pieces without keeping them; use it while they live (generators keep nothing of their pieces).
class BTRow final : public BTSynthesizable {
public:
    // Any range of pointers or smart pointers to pieces, such as a block list.
    template <typename Pieces>
    requires requires(Pieces const& pieces)
    {
        {
            &**std::begin(pieces)
            } -> std::convertible_to<BTRowPiece const*>;
    }
    explicit BTRow(Pieces const& pieces)
    {
        for (auto const& piece : pieces)
            _pieces.push_back(&*piece);
    }

    std::unique_ptr<BTSynthesizer> synthesizerWithSampleCount(uint32_t sampleCount) const override;

private:
    std::vector<BTRowPiece const*> _pieces;
};
