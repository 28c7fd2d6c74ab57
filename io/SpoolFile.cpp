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
    transfer(pwrite, const_cast<void*>(record), recordBytes_, records_ * recordBytes_);
    ++records_;
}

void SpoolFile::readColumn(size_t offset, size_t bytes, void* out) const {
    assert(offset + bytes <= recordBytes_ && "a column lies within a record");
    char* into = static_cast<char*>(out);
    for (size_t r = 0; r < records_; ++r) {
        transfer(pread, into + r * bytes, bytes, r * recordBytes_ + offset);
    }
}

void SpoolFile::readRecord(size_t index, void* out) const {
    assert(index < records_ && "a record that was appended");
    transfer(pread, out, recordBytes_, index * recordBytes_);
}

void SpoolFile::rewriteRecord(size_t index, const void* record) {
    assert(index < records_ && "a record that was appended");
    transfer(pwrite, const_cast<void*>(record), recordBytes_, index * recordBytes_);
}

void SpoolFile::keepFirst(size_t count) {
    if (count >= records_) {
        return;
    }
    records_ = count;
    // Should it fail, only the space stays taken: the records past the count
    // are never read again.
    (void)ftruncate(fd_, off_t(records_ * recordBytes_));
}

// All `bytes` at `at`, past short transfers and interrupting signals.
template <typename Transfer>
void SpoolFile::transfer(Transfer call, void* data, size_t bytes, size_t at) const {
    char* next = static_cast<char*>(data);
    while (bytes > 0) {
        const ssize_t done = call(fd_, next, bytes, off_t(at));
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            fail(folder_, done < 0 ? errno : EIO);  // 0: the disk is full, or the file short
        }
        next += done;
        bytes -= size_t(done);
        at += size_t(done);
    }
}

}  // namespace thalorin::io
