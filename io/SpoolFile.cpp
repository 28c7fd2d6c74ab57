#include "io/SpoolFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

#include "io/AtomicFile.h"

namespace thalorin::io {

namespace {

[[noreturn]] void fail(const std::string& folder, int error) {
    throw FileWriteExc(folder + ": " + std::strerror(error));
}

}  // namespace

SpoolFile::SpoolFile(const std::string& folder, size_t recordBytes)
    : folder_(folder), recordBytes_(recordBytes) {
    assert(recordBytes > 0 && "a record holds something");
    fd_ = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one, unlinked at once.
        // The name is one the next atomic write into the folder removes
        // should the program die in between.
        std::string name = folder + "/.thalorin-" + std::to_string(getpid()) + "-XXXXXX";
        fd_ = mkostemp(name.data(), O_CLOEXEC);
        if (fd_ >= 0) {
            unlink(name.c_str());
        }
    }
    if (fd_ < 0) {
        fail(folder_, errno);
    }
}

SpoolFile::~SpoolFile() {
    close(fd_);
}

void SpoolFile::append(const void* record) {
    const char* bytes = static_cast<const char*>(record);
    size_t left = recordBytes_;
    off_t at = off_t(records_ * recordBytes_);
    while (left > 0) {
        const ssize_t written = pwrite(fd_, bytes, left, at);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            fail(folder_, written < 0 ? errno : ENOSPC);
        }
        bytes += written;
        left -= size_t(written);
        at += written;
    }
    ++records_;
}

void SpoolFile::readColumn(size_t offset, size_t bytes, void* out) const {
    assert(offset + bytes <= recordBytes_ && "a column lies within a record");
    char* into = static_cast<char*>(out);
    for (size_t r = 0; r < records_; ++r) {
        size_t left = bytes;
        off_t at = off_t(r * recordBytes_ + offset);
        while (left > 0) {
            const ssize_t read = pread(fd_, into, left, at);
            if (read < 0 && errno == EINTR) {
                continue;
            }
            if (read <= 0) {
                fail(folder_, read < 0 ? errno : EIO);
            }
            into += read;
            left -= size_t(read);
            at += read;
        }
    }
}

}  // namespace thalorin::io
