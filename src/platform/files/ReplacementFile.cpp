/*
 * Builds a file under a temporary name beside its destination and renames it into place on commit.
 * The constructor creates the temporary file, the caller writes through the descriptor, and commit
 * flushes if asked, closes and renames in that order. The committed flag is set only after the
 * rename, so the destructor removes the temporary file after a failed commit as well as after an
 * abandoned write.
 */
#include "platform/files/ReplacementFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

std::string quoted(std::filesystem::path const& path)
{
    return "\u201C" + path.string() + "\u201D";
}

std::filesystem::path folderOf(std::filesystem::path const& destination)
{
    auto folder = destination.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Hidden beside the destination, and never the name of another writer's file: the process and a count.
std::filesystem::path temporaryPathFor(std::filesystem::path const& destination, unsigned attempt)
{
    // Shared by the whole process and raised at each call. For a.txt in process 123 the first name
    // is .a.txt.123-1-0.tmp, and a retry gives .a.txt.123-2-1.tmp.
    static unsigned count = 0;
    auto name = "." + destination.filename().string() + "." + std::to_string(getpid()) + "-" + std::to_string(++count)
        + "-" + std::to_string(attempt) + ".tmp";
    return folderOf(destination) / name;
}

} // namespace

ReplacementFile::ReplacementFile(std::filesystem::path destination, Flush flush)
    : _destination(std::move(destination))
    , _flush(flush)
{
    // A path ending in a slash has no filename and is refused before a temporary file exists.
    if (_destination.filename().empty())
        throw errorForWriting(_destination, EISDIR);
    for (unsigned attempt = 0; _descriptor < 0; ++attempt) {
        _temporaryPath = temporaryPathFor(_destination, attempt);
        // O_EXCL makes open fail with EEXIST rather than reuse an existing file; only that error
        // leads to another name, up to attempt 100.
        _descriptor = open(_temporaryPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (_descriptor < 0 && (errno != EEXIST || attempt == 100))
            throw errorForWriting(_destination, errno);
    }
}

ReplacementFile::~ReplacementFile()
{
    if (_committed)
        return;
    closeDescriptor();
    unlink(_temporaryPath.c_str());
}

void ReplacementFile::closeDescriptor()
{
    if (_descriptor >= 0)
        close(_descriptor);
    _descriptor = -1;
}

void ReplacementFile::commit()
{
    if (_flush == Flush::Yes && fsync(_descriptor) != 0)
        throw errorForWriting(_destination, errno);
    // The descriptor is given up before close, so that the destructor doesn't close the same
    // number again if close fails.
    int const descriptor = std::exchange(_descriptor, -1);
    if (close(descriptor) != 0)
        throw errorForWriting(_destination, errno);
    // Both names are in one folder, so rename replaces the destination in a single step.
    if (std::rename(_temporaryPath.c_str(), _destination.c_str()) != 0)
        throw errorForWriting(_destination, errno);
    _committed = true;
    if (_flush == Flush::No)
        return;
    // The rename itself reaches the disk with the folder.
    int folder = open(folderOf(_destination).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

FileWriteError ReplacementFile::errorForWriting(std::filesystem::path const& destination, int error)
{
    auto const folder = quoted(folderOf(destination));
    auto const file = quoted(destination.filename());
    switch (error) {
    case ENOENT:
        return FileWriteError("The folder " + folder + " doesn't exist.");
    case ENOTDIR:
        return FileWriteError(folder + " isn't a folder.");
    case EACCES:
    case EPERM:
        return FileWriteError("You don't have permission to save in the folder " + folder + ".");
    case EROFS:
        return FileWriteError("The folder " + folder + " is on a disk that can't be written to.");
    case ENOSPC:
    case EDQUOT:
        return FileWriteError("There isn't enough room on the disk to save " + file + ".");
    case EFBIG:
        return FileWriteError(file + " would be larger than files may be here.");
    case EISDIR:
        return FileWriteError(quoted(destination) + " is a folder.");
    default:
        return FileWriteError(file + " couldn't be saved: " + std::strerror(error) + ".");
    }
}

} // namespace platform
