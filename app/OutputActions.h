#pragma once
// Taking work out of the program from the panel: the "Output" group's
// "Export mesh" (the model as it is drawn now, as GLB), "Screenshot" (the
// frame at the window's size, without the panel, as PNG) and "Record"
// (app/SessionRecorder.h), all saved under a
// new timestamped name in "folder" ("~" is $HOME; a relative folder is taken
// in the working directory). Each outcome is a line on the message stream
// and a notice over the scene for a few seconds.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "io/MeshExport.h"
#include "panel/ParameterSet.h"
#include "render/StillImage.h"

namespace thalorin::app {

class OutputActions {
public:
    struct Hooks {
        // The meshes as they are drawn now.
        std::function<std::vector<thalorin::io::ExportedMesh>()> meshes;
        // The frame at the window's size; throws StillExc.
        std::function<thalorin::render::StillImage()> screenshot;
        // Seconds, for the notices' lifetime.
        std::function<double()> clock;
        // "Record" starts or ends a recording; the line beside it says it
        // records. Without them the group has neither.
        std::function<void()> record;
        std::string* recordingLine = nullptr;
    };

    // `parameters` and `messages` must outlive this object.
    OutputActions(thalorin::panel::ParameterSet& parameters, Hooks hooks, std::ostream& messages,
                  std::string folder);

    // Adds the "Output" group below every other entry of the panel.
    void addPanelEntries();

    void exportMesh();
    // The screenshot is taken at the start of the next update, between
    // frames; every request gets a file of its own.
    void requestScreenshot() { ++screenshotsRequested_; }
    void runPending();

    // Shows `line` as the notice and writes it to the message stream.
    void notify(const std::string& line);
    // The notice to show now; empty once it is old.
    std::vector<std::string> notice() const;
    const std::string& folder() const { return folder_; }
    // The folder to write in, as expandedFolder gives it, made on demand;
    // empty after a notice of why there is none ("Could not <what>: ...").
    std::string folderFor(const std::string& what);

private:
    void takeScreenshot();
    // Writes `bytes` under a new timestamped name in `folder`, never over
    // another file; the path written. Throws FileWriteExc.
    std::string saveNew(const std::string& folder, const std::string& extension,
                        const std::string& bytes);

    thalorin::panel::ParameterSet& parameters_;
    Hooks hooks_;
    std::ostream& messages_;
    // The panel binds it by address.
    std::string folder_;
    int screenshotsRequested_ = 0;
    std::string notice_;
    double noticeEnd_ = 0;
};

}  // namespace thalorin::app
