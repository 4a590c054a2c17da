#pragma once

#include "synthesis/BTSynthesizable.h"

// A piece of a row on a canvas: it takes a share of the row's time in proportion to its width.
class BTRowPiece : public BTSynthesizable {
public:
    virtual float width() const = 0;
};
