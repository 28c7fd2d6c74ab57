/*
 * Lists the preset files of a bundled folder and a user folder, and turns a name typed for saving
 * into a user file path. The constructor and refresh rebuild presets_ from both folders. names,
 * indexOfPath and pathOfName only search that list, so they match the disk as it was at the last
 * refresh. userPathFor and lastSessionPath build paths from the user folder without touching the
 * disk or the list.
 */
#include "io/PresetLibrary.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstdlib>

namespace thalorin::io {

namespace fs = boost::filesystem;

namespace {

constexpr const char* kExtension = ".json";
// Counted in bytes of the trimmed name, so a name in multi-byte UTF-8 reaches it with fewer
// characters.
constexpr size_t kMaxNameLength = 100;
constexpr const char* kYours = " (yours)";

// The presets of one folder by file name, in name order.
std::vector<std::pair<std::string, std::string>> presetsIn(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> found;
    boost::system::error_code error;
    // A missing folder, or one that cannot be checked, gives an empty list rather than an error.
    if (folder.empty() || !fs::is_directory(folder, error)) {
        return found;
    }
    fs::directory_iterator entry(folder, error);
    // A failing step ends the scan and keeps the files already found.
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const fs::path& path = entry->path();
        boost::system::error_code ignored;
        // Only regular .json files whose stem does not start with "." count; each pair holds the
        // stem, which is the listed name, and the full path.
        if (path.extension() == kExtension && path.stem().string()[0] != '.' &&
            fs::is_regular_file(path, ignored)) {
            found.emplace_back(path.stem().string(), path.string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

PresetLibrary::PresetLibrary(std::string bundledFolder, std::string userFolder)
    : bundledFolder_(std::move(bundledFolder)), userFolder_(std::move(userFolder)) {
    refresh();
}

std::string PresetLibrary::userFolderFromEnvironment() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is not a valid setting: ignored.
    if (config && config[0] == '/') {
        return (fs::path(config) / "thalorin" / "presets").string();
    }
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (home && *home) {
        return (fs::path(home) / ".config" / "thalorin" / "presets").string();
    }
    return "";
}

void PresetLibrary::refresh() {
    presets_.clear();
    // The user folder is read once and walked twice: first to put "last session" ahead of
    // everything, then to add the rest after the bundled presets.
    const std::vector<std::pair<std::string, std::string>> user = presetsIn(userFolder_);
    for (const auto& [name, path] : user) {
        if (name == kLastSession) {
            presets_.push_back({name, path, false});
        }
    }
    for (const auto& [name, path] : presetsIn(bundledFolder_)) {
        presets_.push_back({name, path, true});
    }
    for (const auto& [name, path] : user) {
        if (name != kLastSession) {
            // The suffix keeps a user preset apart from a bundled one with the same file name,
            // e.g. "warm" and "warm (yours)".
            presets_.push_back({name + kYours, path, false});
        }
    }
}

std::vector<std::string> PresetLibrary::names() const {
    std::vector<std::string> names;
    for (const Preset& p : presets_) {
        names.push_back(p.name);
    }
    return names;
}

int PresetLibrary::indexOfPath(const std::string& path) const {
    for (size_t i = 0; i < presets_.size(); ++i) {
        // An error from equivalent, such as a path that does not exist, counts as no match.
        boost::system::error_code ignored;
        // The same file by another path (relative, through a link) is the same preset.
        if (presets_[i].path == path || fs::equivalent(presets_[i].path, path, ignored)) {
            return int(i);
        }
    }
    return -1;
}

std::string PresetLibrary::pathOfName(const std::string& name) const {
    for (const Preset& p : presets_) {
        if (p.name == name) {
            return p.path;
        }
    }
    // The second pass matches by file stem; bundled presets sit before the user's in the list, so
    // a bundled file wins a shared stem.
    for (const Preset& p : presets_) {
        if (fs::path(p.path).stem().string() == name) {
            return p.path;
        }
    }
    return "";
}

std::string PresetLibrary::lastSessionPath() const {
    // Only the path is built; the file may not exist yet.
    return userFolder_.empty()
               ? ""
               : (fs::path(userFolder_) / (std::string(kLastSession) + kExtension)).string();
}

PresetLibrary::Destination PresetLibrary::userPathFor(const std::string& name) const {
    // Only spaces and tabs are trimmed, e.g. "  warm " becomes "warm" and is saved as <user
    // folder>/warm.json.
    const auto first = name.find_first_not_of(" \t");
    const std::string trimmed = first == std::string::npos
                                    ? ""
                                    : name.substr(first, name.find_last_not_of(" \t") - first + 1);
    // A missing user folder is reported before anything about the name.
    if (userFolder_.empty()) {
        return {"", kNoUserFolder};
    }
    if (trimmed.empty()) {
        return {"", "type a name for the preset first"};
    }
    if (trimmed.find_first_of("/\\") != std::string::npos ||
        trimmed.find('\0') != std::string::npos ||
        std::any_of(trimmed.begin(), trimmed.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        return {"", "a preset name cannot hold \"/\", \"\\\" or control characters"};
    }
    if (trimmed[0] == '.') {
        return {"", "a preset name cannot start with \".\""};
    }
    if (trimmed == kLastSession) {
        return {"", "\"last session\" is kept for the values at exit: choose another name"};
    }
    if (trimmed.size() > kMaxNameLength) {
        return {"", "a preset name has at most " + std::to_string(kMaxNameLength) + " characters"};
    }
    return {(fs::path(userFolder_) / (trimmed + kExtension)).string(), ""};
}

}  // namespace thalorin::io
