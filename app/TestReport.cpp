/*
 * Keeps a JSON snapshot of the running program in a file named by an environment variable.
 * fromEnvironment makes one only when the report path or a frame delay is set; the constructor
 * hooks update and shutdown, so each update sleeps the delay, follows tentacle tips and ball
 * contacts and rewrites the report, and shutdown writes it once more. Key tracking is connected on
 * the first update and counts space presses as throws. text() gathers window, camera, panel,
 * explore, gallery, recording, model and ball state, and write() stores it, printing failures
 * instead of throwing.
 */
#include "app/TestReport.h"

#include <btBulletDynamicsCommon.h>

#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/OutputActions.h"
#include "app/SessionRecorder.h"
#include "app/VariationGallery.h"
#include "io/AtomicFile.h"
#include "io/PresetFile.h"

namespace thalorin::app {

using nlohmann::json;

namespace {

// Vectors are written as three-element arrays, x, y, z.
json vec(const reef::Vec3f& v) {
    return json::array({v.x, v.y, v.z});
}

}  // namespace

// Returns null when both variables are unset or empty. The delay is parsed as whole milliseconds;
// text that does not parse gives 0 and negatives are clamped to 0, so "-5" means no delay. With
// only a delay set the path is empty and write() does nothing, leaving just the pacing.
std::unique_ptr<TestReport> TestReport::fromEnvironment(reef::app::AppBasic& app, Parts parts) {
    const char* path = std::getenv("THALORIN_TEST_REPORT");
    const char* delay = std::getenv("THALORIN_TEST_FRAME_DELAY_MS");
    if (!(path && *path) && !(delay && *delay)) {
        return nullptr;
    }
    const long ms = delay ? std::strtol(delay, nullptr, 10) : 0;
    return std::make_unique<TestReport>(app, parts, path ? path : "",
                                        std::chrono::milliseconds(std::max(0L, ms)));
}

TestReport::TestReport(reef::app::AppBasic& app, Parts parts, std::string path,
                       std::chrono::milliseconds delay)
    : app_(app), parts_(parts), path_(std::move(path)), delay_(delay) {
    // Shutdown writes one last report after the final update's.
    onUpdate_ = app_.getSignalUpdate().connect([this] { beforeUpdate(); });
    onShutdown_ = app_.getSignalShutdown().connect([this] { write(); });
}

// Connected once setup has connected the panel: last in line, it sees only
// the keys the panel leaves to the program.
void TestReport::followKeys() {
    onKeyDown_ = app_.getWindow()->getSignalKeyDown().connect([this](reef::app::KeyEvent& e) {
        if (e.getCode() == reef::app::KeyEvent::KEY_SPACE) {
            // A space press counts as a throw and restarts the count of frames the ball spends
            // touching.
            ++throws_;
            ballTouchFrames_ = 0;
        }
    });
}

TestReport::~TestReport() = default;

void TestReport::beforeUpdate() {
    // Once connected the check stays false, so followKeys runs a single time, on the first update.
    if (!onKeyDown_.connected()) {
        followKeys();
    }
    // The sleep comes before tracking and writing, so every frame takes at least the delay.
    if (delay_.count() > 0) {
        std::this_thread::sleep_for(delay_);
    }
    followTentacles();
    write();
}

// Resting tips are captured again, and the largest travel reset, whenever the model is rebuilt or
// the chain count changes, so travel is measured against the current chains. A tip resting at
// (0,1,0) and now at (0,1,3) makes the travel at least 3.
void TestReport::followTentacles() {
    const thalorin::model::AnemoneModel& model = parts_.model;
    const auto& chains = model.tentacleChains();
    if (model.rebuildCount() != rebuildSeen_ || restingTips_.size() != chains.size()) {
        rebuildSeen_ = model.rebuildCount();
        restingTips_.clear();
        for (const thalorin::physics::TentacleChain& chain : chains) {
            restingTips_.push_back(chain.linkCentre(chain.linkCount() - 1));
        }
        largestTipTravel_ = 0;
    }
    for (size_t i = 0; i < chains.size(); ++i) {
        const reef::Vec3f tip = chains[i].linkCentre(chains[i].linkCount() - 1);
        largestTipTravel_ = std::max(largestTipTravel_, (tip - restingTips_[i]).length());
    }
    // A frame counts once if any manifold between the ball and another body has contact points;
    // the break stops a second manifold counting the same frame.
    btCollisionDispatcher* dispatcher = model.physicsWorld().dispatcher();
    const btCollisionObject* ball = model.physicsWorld().ballBody();
    for (int i = 0; dispatcher && i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if ((m->getBody0() == ball || m->getBody1() == ball) && m->getNumContacts() > 0) {
            ++ballTouchFrames_;
            break;
        }
    }
}

// Built afresh on each call; sections for panel parts appear only when those parts exist, and
// values and gradient only after setup has produced a parameter set.
std::string TestReport::text() const {
    const reef::app::AppBasic& app = app_;
    json report;
    report["frame"] = app.getElapsedFrames();
    report["time"] = app.getElapsedSeconds();
    if (const reef::app::WindowRef window = app.getWindow()) {
        report["window"] = {{"size", {window->getSize().x, window->getSize().y}},
                            {"fullScreen", window->isFullScreen()}};
    }
    const reef::CameraPersp camera = parts_.cameraControl.camera();
    report["camera"] = {{"eye", vec(camera.getEyePoint())},
                        {"viewDirection", vec(camera.getViewDirection())},
                        {"centerOfInterest", camera.getCenterOfInterest()},
                        {"aspectRatio", camera.getAspectRatio()}};
    const thalorin::panel::ParameterSet* parameterSet = parts_.panel.parameterSet();
    report["setupFinished"] = parameterSet != nullptr;
    // Null rather than an empty string when setup had no fault.
    report["setupFault"] = parts_.setupFault.empty() ? json() : json(parts_.setupFault);
    report["skippedImages"] = parts_.skippedImages;
    report["normalMaps"] = parts_.renderer.normalMapNames();
    report["heldNotice"] = parts_.overlays.heldNotice();
    const OutputActions* output = parts_.panel.output();
    report["notice"] = output ? output->notice() : std::vector<std::string>();
    report["skippedImagesShown"] = parts_.overlays.skippedImagesShown();
    report["pacing"] = {{"waits", app.getPacingRecord().waits},
                        {"secondsWaited", app.getPacingRecord().secondsWaited}};
    if (parameterSet) {
        // presetValues gives an object holding values and gradient; both are moved to the top
        // level of the report.
        json values =
            thalorin::io::presetValues(parameterSet->look(), parameterSet->normalMapNames());
        report["values"] = std::move(values["values"]);
        report["gradient"] = std::move(values["gradient"]);
    }
    if (const thalorin::panel::ExploreEntries* explore = parts_.panel.explore()) {
        const thalorin::parameters::VariedGroups& vary = explore->varied();
        report["explore"] = {{"seed", explore->seed()},
                             {"origin", explore->origin()},
                             {"variation strength", explore->variationStrength()},
                             {"vary shape", vary.shape},
                             {"vary tentacles", vary.tentacles},
                             {"vary colours", vary.colours},
                             {"vary shading", vary.shading}};
    }
    // Cells are listed only while the gallery is open; a closed gallery reports an empty array.
    if (const VariationGallery* gallery = parts_.panel.gallery(); gallery && parameterSet) {
        json cells = json::array();
        if (gallery->isOpen()) {
            for (const VariationGallery::Cell& cell : gallery->cells()) {
                // A cell without a look still gets empty values and gradient, so every cell
                // carries the same keys.
                json values =
                    cell.look
                        ? thalorin::io::presetValues(*cell.look, parameterSet->normalMapNames())
                        : json{{"values", json::object()}, {"gradient", json::array()}};
                const reef::Rectf& r = cell.bounds;
                cells.push_back(
                    {{"rect", {r.x1, r.y1, r.getWidth(), r.getHeight()}},
                     {"ready", cell.thumbnail == VariationGallery::Thumbnail::Ready},
                     {"failed", cell.thumbnail == VariationGallery::Thumbnail::Failed},
                     {"values", std::move(values["values"])},
                     {"gradient", std::move(values["gradient"])}});
            }
        }
        // Cells row by row from the top left, the centre fifth; rectangles
        // in window coordinates, x, y, width, height.
        report["gallery"] = {{"open", gallery->isOpen()},
                             {"ringSeed", gallery->ringSeed()},
                             {"cells", std::move(cells)}};
    }
    if (const reef::params::CallbackMenuRef& params = parts_.params) {
        json rows = json::object();
        json valueCells = json::object();
        for (const auto& row : params->drawnRows()) {
            rows[row.name] = {row.bounds.x1, row.bounds.y1, row.bounds.getWidth(),
                              row.bounds.getHeight()};
            // Rows with a value width of 0 have no value cell and are left out of panelValueCells.
            if (row.valueWidth > 0) {
                valueCells[row.name] = {row.valueX, row.valueWidth};
            }
        }
        report["panelRows"] = std::move(rows);
        // Where each row's value cell starts and how wide it is: a check box
        // sits at its left end.
        report["panelValueCells"] = std::move(valueCells);
        report["panelInteracting"] = params->isInteracting();
        report["panelPopupOpen"] = params->isPopupOpen();
        report["panelHover"] = params->hoverText();
        // The whole panel as last drawn, its title bar alone when collapsed.
        const reef::Rectf bounds = params->getBounds();
        report["panel"] = {{"collapsed", params->isCollapsed()},
                           {"rect", {bounds.x1, bounds.y1, bounds.getWidth(), bounds.getHeight()}}};
    }
    if (const SessionRecorder* recorder = parts_.panel.recorder()) {
        // The current recording's, else the last one's; the files of every one.
        const SessionRecorder::Status status = recorder->status();
        report["recording"] = {{"active", status.active},
                               {"frames", status.frames},
                               {"seconds", status.seconds},
                               {"filesWritten", status.filesWritten}};
    }
    const thalorin::model::AnemoneModel& model = parts_.model;
    report["model"] = {{"bodyVertices", model.bodyVertexCount()},
                       {"tentacleVertices", model.tentacleVertexCount()},
                       {"tentacles", model.tentacleChains().size()},
                       {"rebuilds", model.rebuildCount()},
                       {"held", model.heldValuesText()},
                       {"largestTipTravel", largestTipTravel_}};
    report["ball"] = {{"position", vec(model.ballPosition())},
                      {"throws", throws_},
                      {"framesTouchingTentaclesSinceThrow", ballTouchFrames_}};
    // Indented one space per level; invalid UTF-8 in strings is replaced instead of throwing, and
    // a newline ends the text.
    return report.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

// An empty path, as when only a frame delay was set, writes nothing.
void TestReport::write() const {
    if (path_.empty()) {
        return;
    }
    try {
        // Errors are printed to standard error instead of escaping the update or shutdown handler
        // that called this.
        thalorin::io::writeFileAtomically(path_, text(), false);
    } catch (const std::exception& e) {
        std::cerr << "test report: " << e.what() << std::endl;
    }
}

}  // namespace thalorin::app
