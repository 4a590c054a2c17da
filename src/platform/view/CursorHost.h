#pragma once

namespace platform {

class Cursor;

// Whatever shows the mouse pointer: the desktop host.
class CursorHost {
public:
    virtual ~CursorHost() = default;
    virtual void cursorDidChange(Cursor const& cursor) = 0;
};

} // namespace platform
