/*
 * Draws the text the window lays over each frame through one TextOverlay made in start; before
 * start, draw draws nothing and drawSetupFault only clears the frame. noteRebuilds, called once a
 * frame, compares the model's rebuild count with the last one seen and refreshes the held-values
 * notice with a fresh deadline. draw then puts the caller's notice at the lower right, the
 * recording mark, the skipped images and the held values at the upper right, and the help box in
 * the centre. The help text is built once on its first use and kept.
 */
#include "app/Overlays.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "framework/gl/State.h"
#include "tweakbar/TextOverlay.h"

namespace thalorin::app {

using thalorin::tweakbar::TextOverlay;

namespace {
// How long held values stay after a rebuild: one at 3.0 shows them until 9.0.
constexpr double kHeldNoticeSeconds = 6.0;
}  // namespace

Overlays::Overlays() = default;
Overlays::~Overlays() = default;

void Overlays::start() {
    text_ = std::make_unique<TextOverlay>();
}

void Overlays::noteRebuilds(const thalorin::model::AnemoneModel& model, double now,
                            std::ostream& messages) {
    // An unchanged count means no rebuild since the last frame, so the deadline is not pushed
    // later.
    if (model.rebuildCount() == rebuildsSeen_) {
        return;
    }
    rebuildsSeen_ = model.rebuildCount();
    const std::string held = model.heldValuesText();
    // A drag rebuilds every frame: one line for as long as the same values are held.
    if (!held.empty() && held != heldNotice_) {
        messages << held << std::endl;
    }
    // Kept even when empty: a rebuild that held nothing clears the notice, so the same values
    // print again if they come back.
    heldNotice_ = held;
    // Every rebuild restarts the time, so values held during a drag stay up until six seconds
    // after it ends.
    heldNoticeEnd_ = now + kHeldNoticeSeconds;
}

void Overlays::draw(reef::Vec2i window, const std::vector<std::string>& notice, double now) {
    if (!text_) {
        return;
    }
    text_->draw(window.x, window.y, notice, TextOverlay::Place::BottomRight);
    std::vector<std::string> lines;
    // When set, the mark is the first line, and only then is the red dot passed below.
    if (!recordingMark_.empty()) {
        lines.push_back(recordingMark_);
    }
    // After the first key or click (noteInput) these lines never return.
    if (!skippedImagesNoticed_) {
        for (const std::string& line : skippedImages_) {
            lines.push_back("Skipped image " + line);
        }
    }
    if (!heldNotice_.empty() && now < heldNoticeEnd_) {
        lines.push_back(heldNotice_);
    }
    const TextOverlay::Dot red{0.9f, 0.1f, 0.1f};
    text_->draw(window.x, window.y, lines, TextOverlay::Place::TopRight,
                recordingMark_.empty() ? nullptr : &red);
    if (helpShown_) {
        text_->draw(window.x, window.y, helpLines(), TextOverlay::Place::Centre);
    }
}

void Overlays::drawSetupFault(reef::Vec2i window, const std::string& fault) {
    // The clear comes before the text check, so even without a TextOverlay the frame is a plain
    // grey.
    reef::gl::clear(reef::ColorA(0.15f, 0.15f, 0.15f, 1.0f), true);
    if (!text_) {
        return;
    }
    std::vector<std::string> lines = {"Could not load and compile resource:"};
    // A compiler's log may run to many lines: the first ones say what is wrong.
    constexpr size_t kMostLines = 20;
    std::istringstream text(fault);
    // The size is tested before each push, and lines starts with one heading, so at most 20 lines
    // of the log are shown: the size climbs from 1 to 21.
    for (std::string line; std::getline(text, line) && lines.size() <= kMostLines;) {
        lines.push_back(line);
    }
    lines.push_back("");
    lines.push_back("Escape quits.");
    text_->draw(window.x, window.y, lines, TextOverlay::Place::Centre);
}

const std::vector<std::string>& Overlays::helpLines() {
    // The lambda runs on the first call only; a static local is initialised once, even with
    // threads.
    static const std::vector<std::string> lines = [] {
        const std::pair<std::string, std::string> entries[] = {
            {"left drag", "orbit the camera"},
            {"middle drag", "pan"},
            {"right drag, wheel", "dolly in and out"},
            {"Home", "back to the start view"},
            {"c, Frame model (panel)", "fit the model into the free part of the window"},
            {"p, click on the title", "collapse or open the panel"},
            {"Space", "throw the ball"},
            {"f", "full screen on and off"},
            {"u", "one model update"},
            {"r, Record (panel)", "start recording; again: stop, save MP4 and GLB"},
            {"Shift + drag a number", "change it ten times as fast"},
            {"Alt, Ctrl + drag a number", "change it a tenth as fast"},
            {"Ctrl+Z", "undo a change of the panel"},
            {"Ctrl+Shift+Z, Ctrl+Y", "redo"},
            {"a preset file", "drop it on the window to load it"},
            {"Output (panel)", "export the mesh, save a screenshot"},
            {"v, Variations (panel)", "a grid of variations: click one to adopt it"},
            {"right click (grid)", "new variations around the same look"},
            {"F1, h", "this help on and off"},
            {"Escape", "quit; close the grid of variations"},
        };
        // The font has one width for every character: the second column
        // starts three places after the longest key.
        size_t keyWidth = 0;
        for (const auto& [key, action] : entries) {
            keyWidth = std::max(keyWidth, key.size());
        }
        std::vector<std::string> result = {"Keys and mouse", ""};
        for (const auto& [key, action] : entries) {
            // The longest key, "Alt, Ctrl + drag a number", has 25 characters, so "f" is padded
            // with 27 spaces and every action starts at column 28.
            result.push_back(key + std::string(keyWidth + 3 - key.size(), ' ') + action);
        }
        return result;
    }();
    return lines;
}

}  // namespace thalorin::app
