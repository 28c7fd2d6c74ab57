#pragma once
// Where presets live and what they are called: the bundled ones in the
// assets' presets/ folder, and the user's own in
// $XDG_CONFIG_HOME/thalorin/presets/ (~/.config/thalorin/presets/ when it is
// unset), a folder made on the first save. A preset's name is its file name
// without ".json".

#include <string>
#include <vector>

namespace thalorin::io {

class PresetLibrary {
public:
    struct Preset {
        std::string name;  // as the panel lists it
        std::string path;
        bool bundled = false;
    };

    // The user preset the program writes at the end of a session, listed
    // first; the one file it writes unasked, and no save may take its name.
    static constexpr const char* kLastSession = "last session";

    PresetLibrary(std::string bundledFolder, std::string userFolder);

    // The user's folder as the environment gives it; empty when neither
    // XDG_CONFIG_HOME nor HOME is set.
    static std::string userFolderFromEnvironment();
    // Why no user preset can be kept when there is no user folder.
    static constexpr const char* kNoUserFolder =
        "no folder for presets: neither XDG_CONFIG_HOME (an absolute path) nor HOME is set";

    // Reads both folders again: "last session", the bundled presets by name,
    // then the user's, each listed as "<name> (yours)". A folder that is missing or unreadable
    // lists nothing.
    void refresh();
    const std::vector<Preset>& presets() const { return presets_; }
    std::vector<std::string> names() const;
    // The position of the preset stored at `path`, or -1.
    int indexOfPath(const std::string& path) const;
    // The file of the preset listed as `name`, or named so (a bundled one
    // first); empty for none.
    std::string pathOfName(const std::string& name) const;

    // Where the user's preset `name` is saved, or why that name cannot be a
    // file name (empty, a path, a hidden file, too long).
    struct Destination {
        std::string path;
        std::string error;
    };
    Destination userPathFor(const std::string& name) const;
    const std::string& userFolder() const { return userFolder_; }
    // Where "last session" is kept; empty without a user folder.
    std::string lastSessionPath() const;

private:
    std::string bundledFolder_;
    std::string userFolder_;
    std::vector<Preset> presets_;
};

}  // namespace thalorin::io
