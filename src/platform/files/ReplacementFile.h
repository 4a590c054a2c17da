#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

// Why a file could not be written, in words for the user: which folder or file, and what went wrong.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A new file that takes the place of its destination only once it is complete: it is written under a temporary
// name in the destination's folder, flushed to the disk and then renamed over the destination, so that a failed
// or abandoned write leaves neither a partial file nor a damaged old one. Main thread only.
class ReplacementFile {
public:
    // Whether commit waits until the file is on the disk; scratch files that are read once and thrown away don't.
    enum class Flush { Yes, No };

    // Creates the temporary file (readable and writable as the umask allows); throws FileWriteError when the
    // folder is missing, is no folder, or can't be written.
    explicit ReplacementFile(std::filesystem::path destination, Flush flush = Flush::Yes);
    // Removes the temporary file unless it was committed.
    ~ReplacementFile();
    ReplacementFile(ReplacementFile const&) = delete;
    ReplacementFile& operator=(ReplacementFile const&) = delete;

    std::filesystem::path const& destination() const { return _destination; }
    std::filesystem::path const& temporaryPath() const { return _temporaryPath; }
    // Open for reading and writing until commit.
    int descriptor() const { return _descriptor; }

    // Flushes the file (unless told not to) and renames it over the destination; throws FileWriteError, keeping
    // the old file.
    void commit();

    // The words for a failed write of the destination with the errno value.
    static FileWriteError errorForWriting(std::filesystem::path const& destination, int error);

private:
    void closeDescriptor();

    std::filesystem::path _destination;
    std::filesystem::path _temporaryPath;
    Flush _flush;
    int _descriptor = -1;
    bool _committed = false;
};

} // namespace platform
