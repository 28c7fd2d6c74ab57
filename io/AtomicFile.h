#pragma once
// Writing a whole file so that readers see either the old file or the new
// one, never half of either: the bytes go to a temporary file in the same
// folder, which is flushed to disk and then renamed over the target.
//
// Temporary files are named ".thalorin-<pid>-XXXXXX". A signal that ends the
// program (framework/TerminationSignals.h) removes the ones being written; one left by a writer
// that was killed outright is removed by the first write of a later run into
// its folder, once no process of its pid runs here. A folder shared with other machines or pid
// namespaces can hold a live writer's file whose pid is unknown here: it is
// removed too, and that writer reports its write as failed.

#include <string>

#include "framework/Exception.h"

namespace thalorin::io {

// The message names the path and the reason ("path: No space left on device").
class FileWriteExc : public reef::Exception {
public:
    using reef::Exception::Exception;
};

// Writes `bytes` to `path`. A symbolic link is followed to the file it names,
// which is replaced in its own folder, so the link stays a link. An existing
// file keeps its permissions (and owner, where allowed); a new one gets 0666
// less the umask. A hard link to the old file keeps the old bytes. A path
// naming a folder, a device, a FIFO or a socket is refused.
// On failure the temporary file is removed, any existing file at `path` is
// left as it was, and FileWriteExc is thrown. Without `sync` the bytes are not
// forced to the disk before the rename (for files that need not survive a
// power cut).
void writeFileAtomically(const std::string& path, const std::string& bytes, bool sync = true);

// As writeFileAtomically, but never replaces anything: false, with nothing
// written, when `path` exists by the time the file is complete.
bool writeNewFileAtomically(const std::string& path, const std::string& bytes);

// A file that a library writes by name, piece by piece (a video muxer): the
// pieces go to a temporary file beside the target, which commit() renames over
// it as writeFileAtomically does. Dropped before that, or ended by a signal,
// the temporary file is removed and the target left as it was. Four at
// a time per process.
class PendingFile {
public:
    // Makes the temporary file; throws FileWriteExc when it cannot.
    explicit PendingFile(const std::string& path);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // The name to write the pieces to (a file that exists, empty).
    const std::string& temporaryPath() const { return temp_; }
    // Flushes the file to disk and gives it the target's name, looked at
    // again as writeFileAtomically looks: a link followed, a device, FIFO or
    // folder refused. Throws FileWriteExc ("path: reason") when it cannot,
    // removing the file.
    void commit();
    // As commit(), but under `path`, in the same folder, and never over a
    // file: false, with the file still pending, when `path` exists.
    bool commitNew(const std::string& path);

private:
    void release();

    std::string path_;
    std::string target_;
    std::string temp_;
    bool committed_ = false;
    int slot_ = 0;  // its place in the list a signal reads
};

// Where writeFileAtomically(path) puts the bytes: `path` with its chain of
// symbolic links followed. Throws FileWriteExc for a chain that loops.
std::string writtenPath(const std::string& path);

// Why writeFileAtomically refuses to replace what `path` names ("not a regular
// file", "Is a directory"), or empty when it is a regular file or nothing.
std::string notReplaceable(const std::string& path);

// Creates the folder and its parents when missing; throws FileWriteExc when
// it cannot.
void makeFolders(const std::string& path);

// Why a file could not be read, or empty with its bytes in `bytes`. Files
// above `maxBytes` are refused, and so is anything but a regular file: a FIFO
// or a device is never opened for reading in a way that can wait.
std::string readWholeFile(const std::string& path, std::string& bytes, size_t maxBytes);

// Reads standard input to its end, as readWholeFile reads a file.
std::string readStandardInput(std::string& bytes, size_t maxBytes);

}  // namespace thalorin::io
