#pragma once

#include "platform/controls/Clipboard.h"

namespace platform {

// The desktop's system clipboard behind Clipboard::general(), so that text goes to and comes from other
// programs. Main thread only.
class QtClipboardBackend final : public Clipboard::Backend {
public:
    std::string string() const override;
    void setString(std::string text) override;
};

} // namespace platform
