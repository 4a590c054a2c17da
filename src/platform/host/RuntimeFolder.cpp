#include "platform/host/RuntimeFolder.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void ensureRuntimeFolder()
{
    if (std::getenv("XDG_RUNTIME_DIR"))
        return;
    std::string folder = "/tmp/runtime-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    struct stat info { };
    // Only a folder of ours that nobody else can enter will do; otherwise Qt's own fallback and warning stand.
    if (lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()
        && (info.st_mode & 077) == 0)
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 0);
}

} // namespace platform
