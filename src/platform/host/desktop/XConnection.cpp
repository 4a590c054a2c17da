#include "platform/host/desktop/XConnection.h"

#include <xcb/xcb.h>

namespace platform {

XConnection::XConnection(std::string const& display)
    : _connection(xcb_connect(display.c_str(), nullptr))
{
}

XConnection::~XConnection()
{
    // A failed connection is an object of its own too.
    xcb_disconnect(_connection);
}

bool XConnection::isOpen() const
{
    return xcb_connection_has_error(_connection) == 0;
}

} // namespace platform
