#pragma once

class BTToolbox;

// The blocks that the document's toolboxes offer for copying, appended in the order the user finds them.
class BTStockBlocks {
public:
    // Every rising sine between the levels 0, 0.25, 0.5, 0.75 and 1, by left value and then from the highest
    // right value down.
    static void addSineBlocks(BTToolbox& toolbox);
    // The five flat lines from low to high, then the rising lines in the order of the sines.
    static void addLineBlocks(BTToolbox& toolbox);
    // A random block, a loop block and a fade block.
    static void addOtherBlocks(BTToolbox& toolbox);
};
