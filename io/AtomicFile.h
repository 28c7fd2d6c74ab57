#pragma once
// Writing a whole file so that readers see either the old file or the new
// one, never half of either: the bytes go to a temporary file in the same
// folder, which is flushed to disk and then renamed over the target.

#include <string>

#include "framework/Exception.h"

namespace thalorin::io {

// The message names the path and the reason ("path: No space left on device").
class FileWriteExc : public reef::Exception {
public:
    using reef::Exception::Exception;
};

// Writes `bytes` to `path`. On failure the temporary file is removed, any
// existing file at `path` is left as it was, and FileWriteExc is thrown.
// Without `sync` the bytes are not forced to the disk before the rename (for
// files that need not survive a power cut).
void writeFileAtomically(const std::string& path, const std::string& bytes, bool sync = true);

// Creates the folder and its parents when missing; throws FileWriteExc when
// it cannot.
void makeFolders(const std::string& path);

// Why a file could not be read, or empty with its bytes in `bytes`. Files
// above `maxBytes` are refused.
std::string readWholeFile(const std::string& path, std::string& bytes, size_t maxBytes);

}  // namespace thalorin::io
