#pragma once

#include <memory>

namespace platform {
class View;
}

class BTBlock;

// Keeps blocks that left their container alive while undo may put them back; the project document is one.
// A block asks its document when it records its removal, a container when it takes a block in.
class BTBlockKeeper {
public:
    virtual ~BTBlockKeeper() = default;
    virtual void retainBlockForUndo(std::shared_ptr<BTBlock> block) = 0;
    virtual void releaseBlockRetainedForUndo(BTBlock const& block) = 0;

    // The document of the view's window when it keeps blocks; none for a view in no window.
    static BTBlockKeeper* of(platform::View const& view);
};
