/*
 * Finds the folder where saved files go and picks unused file names in it. defaultOutputFolder
 * tries $XDG_PICTURES_DIR, then the last valid XDG_PICTURES_DIR line of user-dirs.dirs, then
 * $HOME/Pictures, and appends the program's folder. expandedFolder makes a user-given folder
 * absolute, and notAFolder reports why the nearest existing ancestor is not a folder.
 * timestampedStem builds a local-time name and adds a counter until no file with any of the given
 * extensions exists. Each call reads the environment and the file system afresh; nothing is
 * cached.
 */
#include "io/OutputFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/AtomicFile.h"

namespace thalorin::io {

namespace {

// The folder's own name inside the pictures folder.
constexpr const char* kProgramFolder = "Thalorin";
// A user-dirs.dirs file is a few lines; a larger one is not read.
constexpr size_t kMaxUserDirsBytes = 64 * 1024;

// An unset variable and an empty one both give "", so callers test only for empty.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Only a leading '/' counts, so "~/x" and "x" are both relative here.
bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The value that a user-dirs.dirs line such as XDG_PICTURES_DIR="$HOME/Pictures"
// gives the pictures folder, with $HOME expanded; empty when the line sets
// something else, or its value is neither absolute nor under $HOME.
std::string picturesFolderFromLine(const std::string& line, const std::string& home) {
    size_t i = 0;
    while (i < line.size() && isBlank(line[i])) {
        ++i;
    }
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.compare(i, key.size(), key) != 0) {
        return "";  // comments and other folders too
    }
    i += key.size();
    std::string value;
    if (i < line.size() && line[i] == '"') {
        bool closed = false;
        for (++i; i < line.size(); ++i) {
            // Inside quotes a backslash takes the next character as it is, so "$HOME/a\"b" gives
            // $HOME/a"b.
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        // An unclosed quote gives nothing rather than the rest of the line.
        if (!closed) {
            return "";
        }
    } else {
        // Unquoted, the value ends at the first blank or '#'.
        while (i < line.size() && !isBlank(line[i]) && line[i] != '#') {
            value += line[i++];
        }
    }
    // The variable must be a whole path component: with home "/home/u", "$HOME/Pictures" gives
    // "/home/u/Pictures" and "${HOME}" gives "/home/u", while "$HOMEX/p" is not expanded and,
    // being relative, gives "".
    for (const std::string variable : {"$HOME", "${HOME}"}) {
        if (value.compare(0, variable.size(), variable) == 0 &&
            (value.size() == variable.size() || value[variable.size()] == '/')) {
            return home.empty() ? "" : home + value.substr(variable.size());
        }
    }
    return isAbsolute(value) ? value : "";
}

// The last valid XDG_PICTURES_DIR line of the file wins, as when a shell reads it.
std::string picturesFolderFromFile(const std::string& path, const std::string& home) {
    std::string text;
    // A non-empty result from readWholeFile is a failure, such as a missing file or one over the
    // size limit; no folder is found then.
    if (!readWholeFile(path, text, kMaxUserDirsBytes).empty()) {
        return "";
    }
    std::string folder;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Lines that do not set the folder return "", so they never clear an earlier match.
        const std::string found = picturesFolderFromLine(text.substr(start, end - start), home);
        if (!found.empty()) {
            folder = found;
        }
        // A last line without a newline is still read; end + 1 then passes the end and stops the
        // loop.
        start = end + 1;
    }
    return folder;
}

bool exists(const std::string& path) {
    struct stat status;
    // lstat does not follow links, so a dangling link still counts as existing and its name is not
    // chosen.
    return lstat(path.c_str(), &status) == 0;
}

}  // namespace

std::string defaultOutputFolder() {
    const std::string home = environment("HOME");
    std::string pictures = environment("XDG_PICTURES_DIR");
    if (!isAbsolute(pictures)) {
        std::string config = environment("XDG_CONFIG_HOME");
        if (!isAbsolute(config)) {
            // With neither an absolute $XDG_CONFIG_HOME nor $HOME, the file is not read at all.
            config = home.empty() ? "" : home + "/.config";
        }
        pictures = config.empty() ? "" : picturesFolderFromFile(config + "/user-dirs.dirs", home);
    }
    if (pictures.empty()) {
        if (home.empty()) {
            return "";
        }
        pictures = home + "/Pictures";
    }
    // Trailing slashes go, so "/home/u/Pictures/" gives "/home/u/Pictures/Thalorin" without a
    // doubled slash.
    while (!pictures.empty() && pictures.back() == '/') {
        pictures.pop_back();
    }
    return pictures + "/" + kProgramFolder;
}

std::string notAFolder(const std::string& folder) {
    // Missing, a folder depends on those above it, which can be made.
    boost::filesystem::path path(folder);
    // Missing components are skipped: for "/tmp/x/y", where "/tmp/x" is a regular file, the result
    // is "/tmp/x is a file, not a folder".
    for (; !path.empty(); path = path.parent_path()) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0) {
            continue;
        }
        // lstat succeeded, so a failing stat means a link whose target is gone; stat follows
        // links, so a link to a folder passes.
        if (stat(path.c_str(), &status) != 0) {
            return path.string() + " is a link to nothing, not a folder";
        }
        if (S_ISDIR(status.st_mode)) {
            return "";
        }
        const char* kind = S_ISREG(status.st_mode)                              ? "a file"
                           : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? "a device"
                           : S_ISFIFO(status.st_mode)                           ? "a FIFO"
                           : S_ISSOCK(status.st_mode)                           ? "a socket"
                                                                                : "something";
        return path.string() + " is " + kind + ", not a folder";
    }
    return "";
}

std::string timestampedStem(const std::string& folder, const std::vector<std::string>& extensions,
                            std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    // strftime gives 0 when the text does not fit, and the buffer's content is then undefined, so
    // it is emptied.
    if (std::strftime(stamp, sizeof stamp, "thalorin-%Y-%m-%d-%H%M%S", &local) == 0) {
        stamp[0] = '\0';
    }
    // An empty folder gives a name relative to the working directory.
    const std::string prefix =
        folder.empty() || folder.back() == '/' ? folder + stamp : folder + "/" + stamp;
    const auto taken = [&extensions](const std::string& stem) {
        for (const std::string& extension : extensions) {
            // An empty extension tests the stem itself.
            if (exists(extension.empty() ? stem : stem + "." + extension)) {
                return true;
            }
        }
        return false;
    };
    std::string stem = prefix;
    // The first name has no number, the next "-002": when thalorin-2026-12-12-234501.png exists,
    // the result is thalorin-2026-12-12-234501-002.
    for (int n = 2; taken(stem); ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "-%03d", n);
        stem = prefix + number;
    }
    return stem;
}

std::string timestampedPath(const std::string& folder, const std::string& extension,
                            std::time_t now) {
    const std::string stem = timestampedStem(folder, {extension}, now);
    return extension.empty() ? stem : stem + "." + extension;
}

std::string expandedFolder(const std::string& folder, std::string& error) {
    std::string expanded = folder;
    // Only "~" and "~/..." expand; "~user" is kept and taken as relative below.
    if (folder == "~" || folder.rfind("~/", 0) == 0) {
        const std::string home = environment("HOME");
        if (home.empty()) {
            error = "\"~\" stands for $HOME, which is not set";
            return "";
        }
        // substr(1) keeps the slash: "~/out" with home "/home/u" gives "/home/u/out".
        expanded = home + folder.substr(1);
    }
    if (!isAbsolute(expanded)) {
        // With a null buffer getcwd allocates one of the size needed, which is freed below.
        char* here = getcwd(nullptr, 0);
        if (here == nullptr) {
            error = std::string("no working directory: ") + std::strerror(errno);
            return "";
        }
        expanded = std::string(here) + "/" + expanded;
        std::free(here);
    }
    return expanded;
}

}  // namespace thalorin::io
