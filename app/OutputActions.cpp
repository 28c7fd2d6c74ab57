/*
 * Puts the "Output" group's buttons into the panel and carries out what they ask. An export runs
 * at once on its click, while a screenshot click only raises a counter that runPending works off
 * at the next update. Both go through folderFor, which expands, checks and makes the folder, and
 * then saveNew, which writes under a fresh timestamped name and never over an existing file. Every
 * outcome, success or failure, passes through notify, which writes a line to the message stream
 * and keeps it as the notice that notice() returns until kNoticeSeconds of the hooks' clock have
 * passed.
 */
#include "app/OutputActions.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "io/AtomicFile.h"
#include "io/MeshExport.h"
#include "io/OutputFolder.h"
#include "io/PngFile.h"

namespace thalorin::app {

namespace {

// The notice's lifetime on the hooks' clock: a notify at 10.0 is shown until 14.0.
constexpr double kNoticeSeconds = 4.0;
// Free names tried before giving up on a folder that others keep filling.
constexpr int kNameAttempts = 100;

}  // namespace

OutputActions::OutputActions(thalorin::panel::ParameterSet& parameters, Hooks hooks,
                             std::ostream& messages, std::string folder)
    : parameters_(parameters),
      hooks_(std::move(hooks)),
      messages_(messages),
      folder_(std::move(folder)) {}

void OutputActions::addPanelEntries() {
    const std::string group = "group=Output";
    std::vector<thalorin::parameters::ParameterEntry> entries = {
        {"Export mesh", thalorin::parameters::Action{[this] { exportMesh(); }}, group,
         "Writes the model as drawn now as a GLB file into the folder below.", false},
        {"Screenshot", thalorin::parameters::Action{[this] { requestScreenshot(); }}, group,
         "Saves the frame, without the panel, as a PNG file into the folder below.", false},
    };
    // Both hooks are needed; with either missing the group holds only the two buttons and the
    // folder.
    if (hooks_.record && hooks_.recordingLine) {
        // The panel reads the line at every draw; it never edits it.
        entries.push_back({"Record", thalorin::parameters::Action{hooks_.record}, group,
                           "Starts recording the scene, or stops and saves it as an MP4 video "
                           "and a GLB animation into the folder below (key r).",
                           false});
        entries.push_back({"recording", thalorin::parameters::Text{hooks_.recordingLine},
                           group + " readonly=true",
                           "How long the recording runs; empty while nothing is recorded.", false});
    }
    // The entry binds folder_ by address, so an edit in the panel is what the next folderFor
    // reads.
    entries.push_back({"folder", thalorin::parameters::Text{&folder_}, group,
                       "Where meshes, screenshots and recordings go; ~ stands for your home "
                       "folder.",
                       false});
    // Trailing entries go below everything already in the set, which is why PanelGroups adds this
    // group in a fixed order.
    parameters_.addTrailingEntries(std::move(entries));
}

std::string OutputActions::folderFor(const std::string& what) {
    // An empty field is caught before expansion, so the notice can tell the user where to type a
    // folder.
    if (folder_.empty()) {
        notify("Could not " + what + ": no folder to save in (type one in \"folder\")");
        return {};
    }
    std::string error;
    const std::string folder = thalorin::io::expandedFolder(folder_, error);
    // expandedFolder signals failure by an empty result, with its reason left in `error`.
    if (folder.empty()) {
        notify("Could not " + what + ": " + error);
        return {};
    }
    // A path that exists but is not a folder stops here, before makeFolders is tried.
    if (const std::string why = thalorin::io::notAFolder(folder); !why.empty()) {
        notify("Could not " + what + ": " + why);
        return {};
    }
    try {
        // Failure comes as FileWriteExc; it is turned into a notice so that every caller only has
        // to test for an empty result.
        thalorin::io::makeFolders(folder);
    } catch (const thalorin::io::FileWriteExc& e) {
        notify("Could not " + what + ": " + e.what());
        return {};
    }
    return folder;
}

std::string OutputActions::saveNew(const std::string& folder, const std::string& extension,
                                   const std::string& bytes) {
    // Another program may take the free name first: the next one is tried.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string path =
            thalorin::io::timestampedPath(folder, extension, std::time(nullptr));
        // A false result means the path could not be claimed as a new file; the loop then builds
        // another path from the clock.
        if (thalorin::io::writeNewFileAtomically(path, bytes)) {
            return path;
        }
    }
    // After kNameAttempts refusals the folder is reported with the message for an existing file.
    throw thalorin::io::FileWriteExc(folder + ": " + std::strerror(EEXIST));
}

void OutputActions::exportMesh() {
    const std::string folder = folderFor("export the mesh");
    if (folder.empty()) {
        return;
    }
    std::string path;
    try {
        // encodeMeshes runs inside the try, so its own exceptions reach the std::exception handler
        // below.
        path = saveNew(folder, "glb",
                       thalorin::io::encodeMeshes(hooks_.meshes(), thalorin::io::MeshFormat::Glb));
    } catch (const thalorin::io::FileWriteExc& e) {
        notify(std::string("Could not export the mesh ") + e.what());
        return;
    } catch (const std::exception& e) {
        notify("Could not export the mesh: " + std::string(e.what()));
        return;
    }
    notify("Exported mesh " + path);
}

void OutputActions::runPending() {
    // Each click is a picture of its own, even several in one frame.
    for (; screenshotsRequested_ > 0; --screenshotsRequested_) {
        // Three clicks before an update give three files and three lines; the notice left showing
        // is the last one.
        takeScreenshot();
    }
}

void OutputActions::takeScreenshot() {
    const std::string folder = folderFor("save the screenshot");
    if (folder.empty()) {
        return;
    }
    std::string path;
    try {
        // The hook throws StillExc when the frame cannot be read; that case gets its own wording.
        const thalorin::render::StillImage still = hooks_.screenshot();
        path = saveNew(
            folder, "png",
            thalorin::io::encodePng(still.width, still.height, still.pixels, still.channels));
    } catch (const thalorin::render::StillExc& e) {
        notify(std::string("Could not save the screenshot: ") + e.what());
        return;
    } catch (const thalorin::io::FileWriteExc& e) {
        notify(std::string("Could not save the screenshot ") + e.what());
        return;
    } catch (const std::exception& e) {
        notify("Could not save the screenshot: " + std::string(e.what()));
        return;
    }
    notify("Saved screenshot " + path);
}

void OutputActions::notify(const std::string& line) {
    // std::endl flushes, so the line appears at once even when the stream is buffered.
    messages_ << line << std::endl;
    notice_ = line;
    // A new notify replaces the notice and restarts its time.
    noticeEnd_ = hooks_.clock() + kNoticeSeconds;
}

std::vector<std::string> OutputActions::notice() const {
    // An empty notice, or a clock at or past noticeEnd_, gives an empty list, so nothing is drawn.
    if (notice_.empty() || hooks_.clock() >= noticeEnd_) {
        return {};
    }
    return {notice_};
}

}  // namespace thalorin::app
