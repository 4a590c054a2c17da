#include "platform/host/offscreen/OffscreenApplication.h"
#include "platform/host/RuntimeFolder.h"

#include <QGuiApplication>
#include <cstdlib>

namespace platform {

struct OffscreenApplication::Impl {
    QGuiApplication application;
    Impl(int& argc, char** argv)
        : application(argc, argv)
    {
    }
};

OffscreenApplication::OffscreenApplication(int& argc, char** argv)
{
    // Qt aborts without a display unless told to render off screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ensureRuntimeFolder();
    _impl = std::make_unique<Impl>(argc, argv);
}

OffscreenApplication::~OffscreenApplication() = default;

} // namespace platform
