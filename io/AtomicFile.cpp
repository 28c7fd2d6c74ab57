#include "io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace thalorin::io {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
    throw FileWriteExc(path + ": " + std::strerror(error));
}

}  // namespace

void writeFileAtomically(const std::string& path, const std::string& bytes, bool sync) {
    const boost::filesystem::path target(path);
    if (target.filename().empty() || target.filename() == "." || target.filename() == "..") {
        fail(path, EISDIR);
    }
    // mkstemp needs a writable copy of its template.
    const std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        fail(path, errno);
    }
    const auto abandon = [&](int error) {
        close(fd);
        unlink(name.data());
        fail(path, error);
    };
    // mkstemp makes the file private; a saved file gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) {
        abandon(errno);
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            abandon(errno);
        }
        written += size_t(n);
    }
    if (sync && fsync(fd) != 0) {
        abandon(errno);
    }
    if (close(fd) != 0) {
        const int error = errno;
        unlink(name.data());
        fail(path, error);
    }
    if (rename(name.data(), path.c_str()) != 0) {
        const int error = errno;
        unlink(name.data());
        fail(path, error);
    }
}

void makeFolders(const std::string& path) {
    boost::system::error_code error;
    boost::filesystem::create_directories(path, error);
    if (error) {
        throw FileWriteExc(path + ": " + error.message());
    }
    if (!boost::filesystem::is_directory(path, error)) {
        throw FileWriteExc(path + ": " + std::strerror(ENOTDIR));
    }
}

std::string readWholeFile(const std::string& path, std::string& bytes, size_t maxBytes) {
    boost::system::error_code error;
    if (boost::filesystem::is_directory(path, error)) {
        return path + ": " + std::strerror(EISDIR);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return path + ": " + std::strerror(errno);
    }
    bytes.clear();
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, size_t(in.gcount()));
        if (bytes.size() > maxBytes) {
            return path + ": larger than " + std::to_string(maxBytes / 1024) + " KiB";
        }
    }
    if (in.bad()) {
        return path + ": " + std::strerror(errno);
    }
    return "";
}

}  // namespace thalorin::io
