/*
 * Holds one process-wide current cursor; set() stores it first and then tells the host, if there
 * is one.
 */
#include "platform/view/Cursor.h"

#include "platform/view/CursorHost.h"

namespace platform {

namespace {
Cursor current;
CursorHost* host = nullptr;
} // namespace

Cursor Cursor::currentCursor()
{
    return current;
}

void Cursor::set() const
{
    current = *this;
    if (host)
        host->cursorDidChange(current);
}

void Cursor::setHost(CursorHost* newHost)
{
    host = newHost;
}

} // namespace platform
