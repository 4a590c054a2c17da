/*
 * Reads a whole file into memory under a size limit and writes one by way of a replacement file.
 * Reading opens the file, checks its kind on the open descriptor, then fills a buffer that grows
 * as needed; a failed system call or check becomes a FileReadError with a sentence for the user.
 * Writing fills the temporary file and commits last, so an exception before that leaves the
 * destination alone.
 */
#include "platform/files/FileContents.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/ReplacementFile.h"

namespace platform {

namespace {

FileReadError errorForReading(std::filesystem::path const& path, std::string const& why)
{
    return FileReadError("\u201C" + path.filename().string() + "\u201D couldn't be read: " + why + ".");
}

FileReadError errorForReading(std::filesystem::path const& path, int error)
{
    switch (error) {
    case ENOENT:
        return errorForReading(path, "there is no such file");
    case EACCES:
    case EPERM:
        return errorForReading(path, "you don't have permission to read it");
    case EISDIR:
        return errorForReading(path, "it is a folder");
    default:
        return errorForReading(path, std::strerror(error));
    }
}

// Closes the file whatever happens while it is read.
class Descriptor {
public:
    explicit Descriptor(int descriptor)
        : _descriptor(descriptor)
    {
    }
    ~Descriptor()
    {
        // A failed open leaves a negative descriptor, which must not be closed.
        if (_descriptor >= 0)
            close(_descriptor);
    }
    Descriptor(Descriptor const&) = delete;
    Descriptor& operator=(Descriptor const&) = delete;
    int get() const { return _descriptor; }

private:
    int _descriptor;
};

} // namespace

std::vector<std::byte> readFileContents(std::filesystem::path const& path, std::size_t maxBytes)
{
    Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        throw errorForReading(path, errno);
    struct stat status { };
    // Asking the descriptor rather than the path keeps the checks and the reads on the same file.
    if (fstat(file.get(), &status) != 0)
        throw errorForReading(path, errno);
    if (S_ISDIR(status.st_mode))
        throw errorForReading(path, EISDIR);
    if (!S_ISREG(status.st_mode))
        throw errorForReading(path, "it is not a regular file");
    // The size may change while the file is read: read at most one byte more than allowed to see it.
    std::vector<std::byte> bytes(std::min<std::size_t>(static_cast<std::size_t>(status.st_size), maxBytes) + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t const count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw errorForReading(path, errno);
        // End of file, which may come early if the file shrank since its size was taken.
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
        // A full buffer may mean more data. With a reported size of 0 and maxBytes 100 the buffer
        // goes 1, 2, 4 and so on to 64, then 101; filling that last byte proves the file too
        // large.
        if (filled == bytes.size() && filled <= maxBytes)
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
    }
    if (filled > maxBytes)
        throw errorForReading(path, "it is larger than " + std::to_string(maxBytes >> 20) + " MiB");
    bytes.resize(filled);
    return bytes;
}

void writeFileContents(std::filesystem::path const& path, std::span<std::byte const> bytes)
{
    ReplacementFile file(path);
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t const count = ::write(file.descriptor(), bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw ReplacementFile::errorForWriting(path, errno);
        // write may take fewer bytes than offered, so the loop continues after those it took.
        written += static_cast<std::size_t>(count);
    }
    file.commit();
}

} // namespace platform
