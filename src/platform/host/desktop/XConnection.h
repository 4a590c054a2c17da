#pragma once

#include <string>

struct xcb_connection_t;

namespace platform {

// A connection to an X server, closed when it goes. Main thread only.
class XConnection {
public:
    explicit XConnection(std::string const& display);
    ~XConnection();
    XConnection(XConnection const&) = delete;
    XConnection& operator=(XConnection const&) = delete;

    // Whether a server answered.
    bool isOpen() const;

private:
    xcb_connection_t* _connection;
};

} // namespace platform
