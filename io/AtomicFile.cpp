// [SECTION] The temporary file a signal removes
// [SECTION] Stale temporary files
// [SECTION] Writing
// [SECTION] Files written in pieces
// [SECTION] Reading

#include "io/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "framework/TerminationSignals.h"

namespace thalorin::io {

namespace {

constexpr const char* kTempPrefix = ".thalorin-";
constexpr const char* kTempRandom = "XXXXXX";

[[noreturn]] void fail(const std::string& path, int error) {
    throw FileWriteExc(path + ": " + std::strerror(error));
}

[[noreturn]] void fail(const std::string& path, const char* why) {
    throw FileWriteExc(path + ": " + why);
}

// [SECTION] The temporary file a signal removes

// The handler may run at any point of a write: it reads only these, and
// mkstemp fills the name in place, so the file never exists under a name the
// handler does not know.
char gTempPath[PATH_MAX];
volatile sig_atomic_t gTempInUse = 0;
// The PendingFiles', which live across many writes of the others: a clip
// still being finished while the next one starts takes two.
constexpr int kPendingSlots = 4;
char gPendingPaths[kPendingSlots][PATH_MAX];
volatile sig_atomic_t gPendingInUse[kPendingSlots] = {};
// One write at a time owns gTempPath.
std::mutex gWriting;

// Makes an empty temporary file in `folder` for `path`, named in `slot` and
// marked in use for the signal handler; throws FileWriteExc as `path`.
int makeTemporaryFile(const std::string& path, const std::string& folder,
                      char (&slot)[PATH_MAX], volatile sig_atomic_t& inUse) {
    const std::string pattern =
        folder + "/" + kTempPrefix + std::to_string(getpid()) + "-" + kTempRandom;
    if (pattern.size() >= sizeof slot) {
        fail(path, ENAMETOOLONG);
    }
    std::memcpy(slot, pattern.c_str(), pattern.size() + 1);
    inUse = 1;
    const int fd = mkstemp(slot);
    if (fd < 0) {
        const int error = errno;
        inUse = 0;
        fail(path, error);
    }
    return fd;
}

// Runs in a signal handler before the signal ends the program.
void removeTemporaryFiles() {
    if (gTempInUse) {
        unlink(gTempPath);
    }
    for (int slot = 0; slot < kPendingSlots; ++slot) {
        if (gPendingInUse[slot]) {
            unlink(gPendingPaths[slot]);
        }
    }
}

void watchSignals() {
    reef::addSignalCleanup(removeTemporaryFiles);
}

// [SECTION] Stale temporary files

// The pid in ".thalorin-<pid>-XXXXXX", or 0 when `name` is not ours.
pid_t writerOf(const char* name) {
    const size_t prefix = std::strlen(kTempPrefix);
    if (std::strncmp(name, kTempPrefix, prefix) != 0) {
        return 0;
    }
    const char* p = name + prefix;
    long pid = 0;
    for (; *p >= '0' && *p <= '9' && pid < INT_MAX / 10; ++p) {
        pid = pid * 10 + (*p - '0');
    }
    if (*p != '-' || std::strlen(p + 1) != std::strlen(kTempRandom)) {
        return 0;
    }
    for (const char* c = p + 1; *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            return 0;
        }
    }
    return pid_t(pid);
}

// Removes the temporary files in `folder` whose writers no longer run. Once
// a folder per run: a sequence of many frames into one folder reads it once.
void removeStaleTemporaryFiles(const std::string& folder) {
    static std::set<std::string> swept;
    if (!swept.insert(folder).second) {
        return;
    }
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        const pid_t writer = writerOf(entry->d_name);
        if (writer <= 0 || writer == getpid() || kill(writer, 0) == 0 || errno != ESRCH) {
            continue;
        }
        struct stat status;
        if (fstatat(dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            unlinkat(dirfd(dir), entry->d_name, 0);
        }
    }
    closedir(dir);
}

// [SECTION] Writing

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Gives the complete temporary file the name `target` unless that exists:
// false then. Falls back to a hard link where the file system has no such
// rename, and to a look before renaming where it has no hard links either.
bool renameWithoutReplacing(const std::string& temp, const std::string& target) {
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;  // EEXIST among them
    }
    if (link(temp.c_str(), target.c_str()) == 0) {
        unlink(temp.c_str());
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    struct stat status;
    if (lstat(target.c_str(), &status) == 0) {
        return false;
    }
    errno = 0;
    return rename(temp.c_str(), target.c_str()) == 0;
}

// mkstemp makes the file private: a new file (`old` null) gets the usual
// permissions, a replaced one keeps its own. Changing the owner clears set-id
// bits, so it comes first. False, with errno set, when the mode cannot be set.
bool takeOverPermissions(int fd, const struct stat* old) {
    mode_t mode = 0;
    if (old != nullptr) {
        if (old->st_uid != geteuid() || old->st_gid != getegid()) {
            (void)!fchown(fd, old->st_uid, old->st_gid);
        }
        mode = old->st_mode & 07777;
    } else {
        mode = umask(0);
        umask(mode);
        mode = 0666 & ~mode;
    }
    return fchmod(fd, mode) == 0;
}

std::string notAFile(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return std::strerror(EISDIR);
    }
    return S_ISREG(status.st_mode) ? "" : "not a regular file";
}

}  // namespace

std::string writtenPath(const std::string& path) {
    std::string target = path;
    // As many links as the kernel follows in one path.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status;
        if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return target;
        }
        std::vector<char> link(size_t(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0 || size_t(n) >= link.size()) {
            return target;
        }
        const std::string to(link.data(), size_t(n));
        target = to[0] == '/' ? to : folderOf(target) + "/" + to;
    }
    fail(path, ELOOP);
}

std::string notReplaceable(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return "";
    }
    return notAFile(status);
}

namespace {

// Writes as writeFileAtomically does; with `replace` false, false when
// something is at `path` by the time the file is complete.
bool writeAtomically(const std::string& path, const std::string& bytes, bool sync, bool replace) {
    const boost::filesystem::path named(path);
    if (named.filename().empty() || named.filename() == "." || named.filename() == "..") {
        fail(path, EISDIR);
    }
    watchSignals();
    // Looked at through its links first: /dev/stdout ends at a name such as
    // "pipe:[12]" that is no path.
    struct stat old;
    const bool replacing = stat(path.c_str(), &old) == 0;
    if (replacing && !replace) {
        return false;
    }
    if (replacing) {
        if (const std::string why = notAFile(old); !why.empty()) {
            fail(path, why.c_str());
        }
    } else if (errno != ENOENT) {
        fail(path, errno);
    }
    const std::string target = writtenPath(path);
    const std::string folder = folderOf(target);

    std::lock_guard<std::mutex> writing(gWriting);
    removeStaleTemporaryFiles(folder);
    const int fd = makeTemporaryFile(path, folder, gTempPath, gTempInUse);
    const std::string temp = gTempPath;
    const auto removeTemp = [&] {
        unlink(temp.c_str());
        gTempInUse = 0;
    };
    const auto abandon = [&](int error) {
        close(fd);
        removeTemp();
        fail(path, error);
    };
    if (!takeOverPermissions(fd, replacing ? &old : nullptr)) {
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
        removeTemp();
        fail(path, error);
    }
    if (!replace) {
        errno = 0;
        if (!renameWithoutReplacing(temp, target)) {
            const int error = errno;
            removeTemp();
            if (error == 0 || error == EEXIST) {
                return false;
            }
            fail(path, error);
        }
    } else if (rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        removeTemp();
        fail(path, error);
    }
    gTempInUse = 0;
    return true;
}

}  // namespace

void writeFileAtomically(const std::string& path, const std::string& bytes, bool sync) {
    writeAtomically(path, bytes, sync, true);
}

bool writeNewFileAtomically(const std::string& path, const std::string& bytes) {
    return writeAtomically(path, bytes, true, false);
}

// [SECTION] Files written in pieces

PendingFile::PendingFile(const std::string& path) : path_(path) {
    const boost::filesystem::path named(path);
    if (named.filename().empty() || named.filename() == "." || named.filename() == "..") {
        fail(path, EISDIR);
    }
    watchSignals();
    if (const std::string why = notReplaceable(path); !why.empty()) {
        fail(path, why.c_str());
    }
    target_ = writtenPath(path);
    const std::string folder = folderOf(target_);
    std::lock_guard<std::mutex> writing(gWriting);
    removeStaleTemporaryFiles(folder);
    while (slot_ < kPendingSlots && gPendingInUse[slot_]) {
        ++slot_;
    }
    if (slot_ == kPendingSlots) {
        fail(path, "more files written in pieces at once than this program keeps track of");
    }
    close(makeTemporaryFile(path, folder, gPendingPaths[slot_], gPendingInUse[slot_]));
    temp_ = gPendingPaths[slot_];
}

PendingFile::~PendingFile() {
    if (!committed_) {
        unlink(temp_.c_str());
        release();
    }
}

void PendingFile::release() {
    std::lock_guard<std::mutex> writing(gWriting);
    gPendingInUse[slot_] = 0;
}

void PendingFile::commit() {
    assert(!committed_);
    const auto abandon = [this](const std::string& why) {
        unlink(temp_.c_str());
        release();
        committed_ = true;  // nothing left to remove
        fail(path_, why.c_str());
    };
    // The target may have changed while the pieces were written: it is looked
    // at again, as a file written whole is.
    std::string target;
    try {
        target = writtenPath(path_);
    } catch (const FileWriteExc&) {
        abandon(std::strerror(ELOOP));
    }
    if (const std::string why = notReplaceable(target); !why.empty()) {
        abandon(why);
    }
    if (folderOf(target) != folderOf(temp_)) {
        abandon("became a link out of the folder while it was written");
    }
    target_ = target;
    const int fd = open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        abandon(std::strerror(errno));
    }
    struct stat old;
    const bool replacing = stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (!takeOverPermissions(fd, replacing ? &old : nullptr) || fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        abandon(std::strerror(error));
    }
    close(fd);
    if (rename(temp_.c_str(), target_.c_str()) != 0) {
        abandon(std::strerror(errno));
    }
    release();
    committed_ = true;
}

bool PendingFile::commitNew(const std::string& path) {
    assert(!committed_);
    if (folderOf(path) != folderOf(temp_)) {
        fail(path, "not in the folder the file was written in");
    }
    const auto abandon = [this, &path](int error) {
        unlink(temp_.c_str());
        release();
        committed_ = true;
        fail(path, error);
    };
    const int fd = open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        abandon(errno);
    }
    if (!takeOverPermissions(fd, nullptr) || fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        abandon(error);
    }
    close(fd);
    errno = 0;
    if (!renameWithoutReplacing(temp_, path)) {
        if (errno == 0 || errno == EEXIST) {
            return false;
        }
        abandon(errno);
    }
    release();
    committed_ = true;
    return true;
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

// [SECTION] Reading

namespace {

std::string readAll(int fd, const std::string& name, std::string& bytes, size_t maxBytes) {
    bytes.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n == 0) {
            return "";
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return name + ": " + std::strerror(errno);
        }
        bytes.append(chunk, size_t(n));
        if (bytes.size() > maxBytes) {
            return name + ": larger than " + std::to_string(maxBytes / 1024) + " KiB";
        }
    }
}

}  // namespace

std::string readWholeFile(const std::string& path, std::string& bytes, size_t maxBytes) {
    // Opening a device can have effects of its own: what the path names is
    // looked at first, and again once open, in case it changed in between.
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return path + ": " + std::strerror(errno);
    }
    if (const std::string why = notAFile(status); !why.empty()) {
        return path + ": " + why;
    }
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return path + ": " + std::strerror(errno);
    }
    std::string why;
    if (fstat(fd, &status) != 0) {
        why = path + ": " + std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        why = path + ": " + notAFile(status);
    } else {
        why = readAll(fd, path, bytes, maxBytes);
    }
    close(fd);
    return why;
}

std::string readStandardInput(std::string& bytes, size_t maxBytes) {
    return readAll(STDIN_FILENO, "standard input", bytes, maxBytes);
}

}  // namespace thalorin::io
