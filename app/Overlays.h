#pragma once
// What the window shows over the frame besides the panel: the notice of the
// last save or load (lower right), the recording's mark, the images setup
// left out until the first key or click and the values the model's limits
// held for a few seconds (upper right), the help box (F1, h); and in place of the frame, why setup
// stopped. None of it is in a still.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/math/Vector.h"
#include "model/AnemoneModel.h"

namespace thalorin::tweakbar {
class TextOverlay;
}

namespace thalorin::app {

class Overlays {
public:
    Overlays();
    ~Overlays();
    Overlays(const Overlays&) = delete;
    Overlays& operator=(const Overlays&) = delete;

    // Makes the text boxes' GL objects; needs a current context, which must
    // outlive this object. Nothing is drawn before.
    void start();

    // "normalMaps/x.png: why", one each: shown until the first key or click.
    void setSkippedImages(std::vector<std::string> lines) { skippedImages_ = std::move(lines); }
    // A key or mouse press.
    void noteInput() { skippedImagesNoticed_ = true; }
    // Once a frame: after a rebuild that held values to the model's limits,
    // they show for a few seconds from `now`, and go to `messages` as a line
    // whenever they change (a drag rebuilds every frame).
    void noteRebuilds(const thalorin::model::AnemoneModel& model, double now,
                      std::ostream& messages);
    void toggleHelp() { helpShown_ = !helpShown_; }
    // "REC 0:12" while recording, shown at the top right after a red dot;
    // empty for none.
    void setRecordingMark(std::string text) { recordingMark_ = std::move(text); }

    bool isHelpShown() const { return helpShown_; }
    // What the model's last rebuild held, shown while it is recent.
    const std::string& heldNotice() const { return heldNotice_; }
    bool skippedImagesShown() const { return !skippedImages_.empty() && !skippedImagesNoticed_; }

    // Over a frame of the window's size; `notice` goes to the lower right.
    void draw(reef::Vec2i window, const std::vector<std::string>& notice, double now);
    // The reason on a plain background, so that the window says what the
    // terminal said.
    void drawSetupFault(reef::Vec2i window, const std::string& fault);

    // The keys and mouse actions the help box lists, one a line.
    static const std::vector<std::string>& helpLines();

private:
    std::unique_ptr<thalorin::tweakbar::TextOverlay> text_;
    bool helpShown_ = false;
    std::vector<std::string> skippedImages_;
    bool skippedImagesNoticed_ = false;
    uint64_t rebuildsSeen_ = 0;
    std::string heldNotice_;
    double heldNoticeEnd_ = 0;
    std::string recordingMark_;
};

}  // namespace thalorin::app
