/*
 * Lets libsndfile read and write through a descriptor while remembering the first failure. open()
 * passes the library a table of callbacks and this object as their user pointer; each callback
 * finds the descriptor through it and reports errors to fail(). The object must therefore stay in
 * place for as long as the library's file is open. Nothing here closes the descriptor.
 */
#include "platform/audio/sndfile/DescriptorIO.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

DescriptorIO& io(void* user)
{
    return *static_cast<DescriptorIO*>(user);
}

} // namespace

sf_count_t DescriptorIO::fail(sf_count_t result)
{
    // Later failures don't replace the first. EIO is used when errno is 0, so that a failure can't
    // look like firstError()'s "none".
    if (_firstError == 0)
        _firstError = errno ? errno : EIO;
    return result;
}

SF_VIRTUAL_IO const& DescriptorIO::operations()
{
    // The entries follow the order of the library's struct: length, seek, read, write, tell.
    static SF_VIRTUAL_IO const table {
        [](void* user) -> sf_count_t {
            struct stat status { };
            if (fstat(io(user)._descriptor, &status) != 0)
                return io(user).fail(-1);
            return status.st_size;
        },
        [](sf_count_t offset, int whence, void* user) -> sf_count_t {
            auto position = lseek(io(user)._descriptor, offset, whence);
            return position < 0 ? io(user).fail(-1) : position;
        },
        [](void* data, sf_count_t count, void* user) -> sf_count_t {
            sf_count_t done = 0;
            // One read may bring less than was asked, so the loop goes on until the count is met.
            // The end of the file gives a short count without an error.
            while (done < count) {
                auto got = read(io(user)._descriptor, static_cast<char*>(data) + done, std::size_t(count - done));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    return io(user).fail(done);
                if (got == 0)
                    break;
                done += got;
            }
            return done;
        },
        [](void const* data, sf_count_t count, void* user) -> sf_count_t {
            sf_count_t done = 0;
            while (done < count) {
                auto put
                    = write(io(user)._descriptor, static_cast<char const*>(data) + done, std::size_t(count - done));
                if (put < 0 && errno == EINTR)
                    continue;
                // If 1000 of 4096 bytes are written before the disk is full, the library gets 1000
                // and the error is kept.
                if (put <= 0)
                    return io(user).fail(done);
                done += put;
            }
            return done;
        },
        [](void* user) -> sf_count_t {
            auto position = lseek(io(user)._descriptor, 0, SEEK_CUR);
            return position < 0 ? io(user).fail(-1) : position;
        },
    };
    return table;
}

SNDFILE* DescriptorIO::open(int mode, SF_INFO& info)
{
    return sf_open_virtual(const_cast<SF_VIRTUAL_IO*>(&operations()), mode, &info, this);
}

} // namespace platform
