#pragma once

namespace platform {

// Qt wants a private runtime folder and warns on standard error when the session has none (as under root or
// in CI). Makes /tmp/runtime-<uid> with mode 0700 and points XDG_RUNTIME_DIR at it; does nothing when one is set.
void ensureRuntimeFolder();

} // namespace platform
