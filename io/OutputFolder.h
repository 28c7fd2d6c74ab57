#pragma once
// Where saved pictures and meshes go unless the user names a folder: the
// desktop's pictures folder, in a folder of the program's own.

#include <ctime>
#include <string>
#include <vector>

namespace thalorin::io {

// $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs, "$HOME"
// expanded), else ~/Pictures; followed by "/Thalorin". Paths that are not
// absolute are passed over. Empty when there is no $HOME to fall back on.
std::string defaultOutputFolder();

// The folder as the "folder" field means it: a leading "~" or "~/" stands for
// $HOME, and a relative folder is taken in the working directory the program
// runs in; the result is absolute. Empty, with `error` set, when "~" is used
// and $HOME is not set.
std::string expandedFolder(const std::string& folder, std::string& error);

// Why `folder` cannot be made or used as a folder: the nearest of it and the
// folders above it that exists is something else ("/dev/null is a device,
// not a folder"). Empty when that is a folder; whether it can be written in
// is left to the writing.
std::string notAFolder(const std::string& folder);

// A path in `folder` that does not exist yet: "thalorin-2026-12-12-234501.<extension>"
// at local time `now`, then "-002", "-003", ... before the extension when
// taken, so that names of the same second sort in order. `extension` is given
// without the dot.
std::string timestampedPath(const std::string& folder, const std::string& extension,
                            std::time_t now);
// The same name without its extension, free with every one of `extensions`:
// files that belong together share it.
std::string timestampedStem(const std::string& folder, const std::vector<std::string>& extensions,
                            std::time_t now);

}  // namespace thalorin::io
