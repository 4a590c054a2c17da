/*
 * Runs a save panel through the installed backend, modally or as a sheet. Both ways go through
 * prepare, which sets the starting folder and name, and take, which turns the backend's path into
 * the response and the final file name.
 */
#include "platform/panels/SavePanel.h"

#include <QDir>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/panels/BackendSlot.h"

namespace platform {

namespace {

SavePanel::Backend& backend()
{
    return BackendSlot<SavePanel::Backend>::required("save panels");
}

std::string expandingHome(std::string const& directory)
{
    // "~" and "~/Music" are expanded; "~name/Music" stays as it is.
    if (directory.empty() || directory[0] != '~' || (directory.size() > 1 && directory[1] != '/'))
        return directory;
    return QDir::homePath().toStdString() + directory.substr(1);
}

bool endsWithIgnoringCase(std::string const& text, std::string const& end)
{
    return text.size() >= end.size() && std::equal(end.rbegin(), end.rend(), text.rbegin(), [](char a, char b) {
        // The cast matters: tolower is undefined for negative char values.
        return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b));
    });
}

} // namespace

void SavePanel::setRequiredFileType(std::string extension)
{
    if (extension == _requiredFileType)
        return;
    // Stored before notifying, so that listeners read the new type.
    _requiredFileType = std::move(extension);
    _requiredFileTypeChanged.notify();
}

SavePanel::Response SavePanel::runModal(std::string directory, std::string name)
{
    prepare(std::move(directory), std::move(name));
    return take(backend().runModal(*this));
}

void SavePanel::beginSheet(std::string directory, std::string name, Window& window, Completion done)
{
    prepare(std::move(directory), std::move(name));
    backend().beginSheet(*this, window,
        [self = shared_from_this(), done = std::move(done)](auto const& chosen) { done(self->take(chosen)); });
}

void SavePanel::prepare(std::string directory, std::string name)
{
    _directory = expandingHome(directory);
    _name = std::move(name);
    // After a cancel no path from an earlier run remains.
    _filename.clear();
}

SavePanel::Response SavePanel::take(std::optional<std::string> const& chosen)
{
    std::filesystem::path path = chosen.value_or(std::string());
    // A path such as "/tmp/" names no file and counts as a cancel.
    if (path.filename().empty())
        return Response::Cancel;
    _filename = (path.parent_path() / nameWithExtension(path.filename().string(), _requiredFileType)).string();
    return Response::OK;
}

std::string SavePanel::nameWithExtension(std::string const& name, std::string const& extension)
{
    if (extension.empty() || endsWithIgnoringCase(name, "." + extension))
        return name;
    return name + "." + extension;
}

std::string SavePanel::nameWithReplacedExtension(std::string const& name, std::string const& extension)
{
    auto dot = name.rfind('.');
    // Only the last extension goes: "a.tar.gz" with "zip" gives "a.tar.zip". A leading dot starts
    // no extension, so ".profile" gives ".profile.zip".
    auto stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    return extension.empty() ? stem : stem + "." + extension;
}

std::unique_ptr<SavePanel::Backend> SavePanel::setBackend(std::unique_ptr<Backend> backend)
{
    return BackendSlot<Backend>::replace(std::move(backend));
}

} // namespace platform
