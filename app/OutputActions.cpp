#include "app/OutputActions.h"

#include <ctime>

#include "io/AtomicFile.h"
#include "io/MeshExport.h"
#include "io/OutputFolder.h"
#include "io/PngFile.h"

namespace {

constexpr double kNoticeSeconds = 4.0;

}  // namespace

OutputActions::OutputActions(thalorin::ParameterSet& parameters, Hooks hooks,
                             std::ostream& messages, std::string folder)
    : parameters_(parameters),
      hooks_(std::move(hooks)),
      messages_(messages),
      folder_(std::move(folder)) {}

void OutputActions::addPanelEntries() {
    const std::string group = "group=Output";
    parameters_.addTrailingEntries({
        {"Export mesh", thalorin::Action{[this] { exportMesh(); }}, group, false},
        {"Screenshot", thalorin::Action{[this] { requestScreenshot(); }}, group, false},
        {"folder", thalorin::Text{&folder_}, group, false},
    });
}

std::string OutputActions::pathFor(const std::string& extension, const std::string& what) {
    if (folder_.empty()) {
        notify("Could not " + what + ": no folder to save in (type one in \"folder\")");
        return {};
    }
    try {
        thalorin::io::makeFolders(folder_);
    } catch (const thalorin::io::FileWriteExc& e) {
        notify("Could not " + what + ": " + e.what());
        return {};
    }
    return thalorin::io::timestampedPath(folder_, extension, std::time(nullptr));
}

void OutputActions::exportMesh() {
    const std::string path = pathFor("glb", "export the mesh");
    if (path.empty()) {
        return;
    }
    try {
        thalorin::io::writeMeshFile(path, hooks_.meshes());
    } catch (const thalorin::io::FileWriteExc& e) {
        notify(std::string("Could not export the mesh ") + e.what());
        return;
    } catch (const std::exception& e) {
        notify("Could not export the mesh " + path + ": " + e.what());
        return;
    }
    notify("Exported mesh " + path);
}

void OutputActions::runPending() {
    if (screenshotRequested_) {
        screenshotRequested_ = false;
        takeScreenshot();
    }
}

void OutputActions::takeScreenshot() {
    const std::string path = pathFor("png", "save the screenshot");
    if (path.empty()) {
        return;
    }
    try {
        const StillImage still = hooks_.screenshot();
        thalorin::io::writePngFile(path, still.width, still.height, still.rgb);
    } catch (const StillExc& e) {
        notify(std::string("Could not save the screenshot: ") + e.what());
        return;
    } catch (const thalorin::io::FileWriteExc& e) {
        notify(std::string("Could not save the screenshot ") + e.what());
        return;
    }
    notify("Saved screenshot " + path);
}

void OutputActions::notify(const std::string& line) {
    messages_ << line << std::endl;
    notice_ = line;
    noticeEnd_ = hooks_.clock() + kNoticeSeconds;
}

std::vector<std::string> OutputActions::notice() const {
    if (notice_.empty() || hooks_.clock() >= noticeEnd_) {
        return {};
    }
    return {notice_};
}
