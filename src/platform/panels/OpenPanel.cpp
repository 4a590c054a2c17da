/*
 * Hands the panel to the installed backend and turns its optional path into a response and a
 * stored file name.
 */
#include "platform/panels/OpenPanel.h"

#include <algorithm>

#include "platform/panels/BackendSlot.h"

namespace platform {

void OpenPanel::setAllowedFileTypes(std::vector<std::string> extensions)
{
    std::erase_if(extensions, [](auto const& extension) { return extension.empty(); });
    _allowedFileTypes = std::move(extensions);
}

OpenPanel::Response OpenPanel::runModal()
{
    auto chosen = BackendSlot<Backend>::required("open panels").runModal(*this);
    // Overwritten on each run, so a cancel also clears an earlier path; an empty path counts as a
    // cancel.
    _filename = chosen.value_or(std::string());
    return _filename.empty() ? Response::Cancel : Response::OK;
}

std::unique_ptr<OpenPanel::Backend> OpenPanel::setBackend(std::unique_ptr<Backend> backend)
{
    return BackendSlot<Backend>::replace(std::move(backend));
}

} // namespace platform
