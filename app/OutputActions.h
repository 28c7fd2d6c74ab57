#pragma once
// Taking work out of the program from the panel: the "Output" group's
// "Export mesh" (the model as it is drawn now, as GLB) and "Screenshot" (the
// frame at the window's size, without the panel, as PNG), both saved under a
// timestamped name in "folder". Each outcome is a line on the message stream
// and a notice over the scene for a few seconds.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ThalorinApp.h"
#include "io/MeshExport.h"
#include "panel/ParameterSet.h"

class OutputActions {
public:
    struct Hooks {
        // The meshes as they are drawn now.
        std::function<std::vector<thalorin::io::ExportedMesh>()> meshes;
        // The frame at the window's size; throws StillExc.
        std::function<StillImage()> screenshot;
        // Seconds, for the notices' lifetime.
        std::function<double()> clock;
    };

    // `parameters` and `messages` must outlive this object.
    OutputActions(thalorin::ParameterSet& parameters, Hooks hooks, std::ostream& messages,
                  std::string folder);

    // Adds the "Output" group below every other entry of the panel.
    void addPanelEntries();

    void exportMesh();
    // The screenshot is taken at the start of the next update, between frames.
    void requestScreenshot() { screenshotRequested_ = true; }
    void runPending();

    // Shows `line` as the notice and writes it to the message stream.
    void notify(const std::string& line);
    // The notice to show now; empty once it is old.
    std::vector<std::string> notice() const;
    const std::string& folder() const { return folder_; }

private:
    void takeScreenshot();
    // The path to write in the folder, made on demand; empty after a notice
    // of why there is none.
    std::string pathFor(const std::string& extension, const std::string& what);

    thalorin::ParameterSet& parameters_;
    Hooks hooks_;
    std::ostream& messages_;
    // The panel binds it by address.
    std::string folder_;
    bool screenshotRequested_ = false;
    std::string notice_;
    double noticeEnd_ = 0;
};
