/*
 * Tests how output folders and file names are chosen. They cover the default pictures folder from
 * XDG_PICTURES_DIR, user-dirs.dirs and HOME; timestamped names that skip existing files and
 * folders; expansion of "~" and relative folders; and naming whatever stands where a folder should
 * be. The Environment fixture records each variable the first time a test sets it and restores
 * them all in TearDown. Each test has its own temporary folder, with home_ a path inside it that
 * is made only when needed. Cases run in one process, so each case sets every variable it relies
 * on.
 */
#include "io/OutputFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "tests/support/TestImages.h"

namespace {

namespace fs = boost::filesystem;

// Sets environment variables for one test and restores them after it.
class Environment : public ::testing::Test {
protected:
    // The old value is saved only on the first set of a name, so TearDown restores the value from
    // before the test, not one set between cases. A nullopt value records, and later restores, an
    // unset variable.
    void set(const char* name, const std::optional<std::string>& value) {
        if (saved_.count(name) == 0) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        // tzset rereads TZ after it is restored; without it, local-time conversion in later tests
        // would keep this test's zone.
        tzset();
    }

    reef::test::TempDir temp_;
    // This relies on declaration order: temp_ is initialised before home_, which reads its path.
    const std::string home_ = temp_.path() + "/home";

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

using OutputFolder = Environment;

TEST_F(OutputFolder, PicturesFolderOfTheDesktop) {
    const std::string config = temp_.path() + "/config";
    const struct {
        const char* name;
        std::optional<std::string> picturesVariable;
        std::optional<std::string> configVariable;
        // Written to the configuration folder's user-dirs.dirs, when given.
        std::optional<std::string> userDirs;
        std::optional<std::string> home;
        std::string expected;
    } cases[] = {
        {"variable first", "/data/pics", config, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home_,
         "/data/pics/Thalorin"},
        {"user-dirs with $HOME", std::nullopt, config,
         "# XDG_PICTURES_DIR=\"/not/this\"\n"
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         home_, home_ + "/Bilder/Thalorin"},
        {"absolute, trailing slash, ${HOME} line before it", std::nullopt, config,
         "XDG_PICTURES_DIR=\"${HOME}/Old\"\n  XDG_PICTURES_DIR=\"/srv/pictures/\"  # shared\n",
         home_, "/srv/pictures/Thalorin"},
        {"unquoted with an escaped quote", std::nullopt, config,
         "XDG_PICTURES_DIR=$HOME/Fotos\nXDG_MUSIC_DIR=\"$HOME/a\\\"b\"\n", home_,
         home_ + "/Fotos/Thalorin"},
        {"relative value passed over", "pics", config, "XDG_PICTURES_DIR=\"Pictures2\"\n", home_,
         home_ + "/Pictures/Thalorin"},
        {"unclosed quote passed over", std::nullopt, config, "XDG_PICTURES_DIR=\"$HOME/Bilder\n",
         home_, home_ + "/Pictures/Thalorin"},
        {"no file", std::nullopt, config, std::nullopt, home_, home_ + "/Pictures/Thalorin"},
        {"~/.config without XDG_CONFIG_HOME", std::nullopt, std::nullopt,
         "XDG_PICTURES_DIR=\"$HOME/Kuvat\"\n", home_, home_ + "/Kuvat/Thalorin"},
        {"no home", std::nullopt, config, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", std::nullopt, ""},
        {"no home but an absolute line", std::nullopt, config, "XDG_PICTURES_DIR=\"/srv/p\"\n",
         std::nullopt, "/srv/p/Thalorin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are removed before each case, so a user-dirs.dirs from an earlier case
        // cannot be read in this one.
        fs::remove_all(config);
        fs::remove_all(home_);
        set("XDG_PICTURES_DIR", c.picturesVariable);
        set("XDG_CONFIG_HOME", c.configVariable);
        set("HOME", c.home);
        // Without XDG_CONFIG_HOME, the file is written to $HOME/.config; the "~/.config" case
        // expects it to be read from there.
        if (c.userDirs) {
            const std::string folder = c.configVariable ? config : home_ + "/.config";
            fs::create_directories(folder);
            std::ofstream(folder + "/user-dirs.dirs") << *c.userDirs;
        }
        // The cases show the order: an absolute variable first; then the last absolute or
        // $HOME-based XDG_PICTURES_DIR line, with comments, relative values and unclosed quotes
        // passed over; then $HOME/Pictures. With no HOME and no absolute line, the result is
        // empty.
        EXPECT_EQ(thalorin::io::defaultOutputFolder(), c.expected);
    }
}

// 2026-12-12 23:45:01 UTC.
constexpr std::time_t kNow = 1797119101;

TEST_F(OutputFolder, TimestampedNamesAvoidExistingFiles) {
    set("TZ", "UTC0");
    tzset();
    const std::string folder = temp_.path();
    const std::string first = folder + "/thalorin-2026-12-12-234501.png";
    // No suffix while the name is free. A trailing slash on the folder gives the same path, not a
    // doubled slash.
    EXPECT_EQ(thalorin::io::timestampedPath(folder, "png", kNow), first);
    EXPECT_EQ(thalorin::io::timestampedPath(folder + "/", "png", kNow), first);
    std::ofstream(first) << "taken";
    // Once the plain name is taken, numbering starts at -002; there is no -001.
    EXPECT_EQ(thalorin::io::timestampedPath(folder, "png", kNow),
              folder + "/thalorin-2026-12-12-234501-002.png");
    // Another extension is another name.
    EXPECT_EQ(thalorin::io::timestampedPath(folder, "glb", kNow),
              folder + "/thalorin-2026-12-12-234501.glb");
    // A folder with the name blocks it just as a file does.
    fs::create_directory(folder + "/thalorin-2026-12-12-234501-002.png");
    EXPECT_EQ(thalorin::io::timestampedPath(folder, "png", kNow),
              folder + "/thalorin-2026-12-12-234501-003.png");
    // Numbers sort as names: -009 before -010.
    std::vector<std::string> names;
    // Nine names, -003 to -011. Each is taken before the next call, so every call moves one number
    // on. Because of the three-digit zero padding they sort as strings.
    for (int n = 3; n <= 11; ++n) {
        names.push_back(thalorin::io::timestampedPath(folder, "png", kNow));
        std::ofstream(names.back()) << "taken";
    }
    EXPECT_EQ(names.back(), folder + "/thalorin-2026-12-12-234501-011.png");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

// Files that belong together (a recording's video and animation) take the
// first number free for all of their extensions.
TEST_F(OutputFolder, SharedStemIsFreeForEveryExtension) {
    set("TZ", "UTC0");
    tzset();
    const std::string folder = temp_.path();
    const std::string stem = folder + "/thalorin-2026-12-12-234501";
    const struct {
        const char* name;
        const char* taken;  // made before the call, beside what the cases before made
        const char* expected;
    } cases[] = {
        {"both free", nullptr, ""},
        {"the video's taken", ".mp4", "-002"},
        {"the animation's taken at the next number", "-002.glb", "-003"},
        {"another extension does not count", "-003.png", "-003"},
    };
    // Files from earlier cases stay, so the cases build on each other. Once .mp4 is taken, both
    // extensions move to -002. A -002.glb then pushes both to -003, and a -003.png does not count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.taken != nullptr) {
            std::ofstream(stem + c.taken) << "taken";
        }
        EXPECT_EQ(thalorin::io::timestampedStem(folder, {"mp4", "glb"}, kNow), stem + c.expected);
    }
}

// "~" is the home folder, and relative folders are taken in the working
// directory; the result is absolute.
TEST_F(OutputFolder, FolderFieldExpandsHomeAndWorkingDirectory) {
    // Relative folders are expected under the working directory at the time of the test.
    const std::string here = fs::current_path().string();
    const struct {
        const char* name;
        std::string folder;
        std::optional<std::string> home;
        std::string expected;
        std::string error;
    } cases[] = {
        {"home", "~", home_, home_, ""},
        {"in home", "~/shots/", home_, home_ + "/shots/", ""},
        {"absolute", "/srv/shots", home_, "/srv/shots", ""},
        {"relative", "shots", home_, here + "/shots", ""},
        {"another user's home is a plain name", "~bob", home_, here + "/~bob", ""},
        {"no home", "~/shots", std::nullopt, "", "\"~\" stands for $HOME, which is not set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set("HOME", c.home);
        std::string error;
        // "~bob" is not expanded and is treated as a relative name. "~" with HOME unset yields an
        // empty path and fills error.
        EXPECT_EQ(thalorin::io::expandedFolder(c.folder, error), c.expected);
        EXPECT_EQ(error, c.error);
    }
}

// What stands where a folder should be is named: the folder itself or the
// nearest one above it that exists. Missing folders can be made.
TEST_F(OutputFolder, WhatIsNoFolderIsNamed) {
    const std::string file = temp_.path() + "/a file";
    std::ofstream(file) << "not a folder";
    const std::string dangling = temp_.path() + "/dangling";
    // A link whose target does not exist, to check that a dangling link is named rather than
    // followed or created through.
    fs::create_symlink(temp_.path() + "/nowhere", dangling);
    const std::string linked = temp_.path() + "/linked";
    fs::create_directory_symlink(temp_.path(), linked);
    const struct {
        const char* name;
        std::string folder;
        std::string why;
    } cases[] = {
        {"a device", "/dev/null", "/dev/null is a device, not a folder"},
        {"below a device", "/dev/null/shots", "/dev/null is a device, not a folder"},
        {"a file", file, file + " is a file, not a folder"},
        {"two levels below a file", file + "/a/b/", file + " is a file, not a folder"},
        {"a link to nothing", dangling + "/shots",
         dangling + " is a link to nothing, not a folder"},
        {"a folder", temp_.path(), ""},
        {"a link to a folder", linked + "/new", ""},
        {"folders yet to be made", temp_.path() + "/x/y/z", ""},
        {"the root", "/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message names the first part of the path that exists but is not a folder, however
        // deep the rest goes. Paths whose existing part is a folder, or a link to one, give "".
        EXPECT_EQ(thalorin::io::notAFolder(c.folder), c.why);
    }
}

TEST_F(OutputFolder, TimestampsAreLocalTime) {
    set("TZ", "XYZ-2");  // two hours east of UTC
    tzset();
    // Local time is two hours later than UTC here, so the name reads 014501 and its day rolls over
    // to the next.
    EXPECT_EQ(thalorin::io::timestampedPath(temp_.path(), "png", kNow),
              temp_.path() + "/thalorin-2026-12-13-014501.png");
}

}  // namespace
