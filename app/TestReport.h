#pragma once
// Test-only behaviour of the real program, switched on by the environment and
// off without it, so that end-to-end tests decide on what the program holds
// rather than on pixels that moving lights, the ball or a slow frame change:
//   THALORIN_TEST_REPORT=FILE      before every frame's update, and at exit,
//                                  FILE is replaced by a JSON record of the
//                                  program's state (panel values, camera,
//                                  window, the panel and its rows, the ball
//                                  and tentacles, what setup could not load,
//                                  the loop's waits, the recording);
//   THALORIN_TEST_FRAME_DELAY_MS=N every frame sleeps N ms more, as on a slow
//                                  machine, so that input piles up between
//                                  two frames.

#include <boost/signals2/connection.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/CameraDragControl.h"
#include "app/Overlays.h"
#include "app/PanelGroups.h"
#include "framework/app/AppBasic.h"
#include "framework/math/Vector.h"
#include "framework/params/CallbackMenu.h"
#include "model/AnemoneModel.h"
#include "render/Renderer.h"

namespace thalorin::app {

class TestReport {
public:
    // What the record reads, held by the application; setup makes the panel
    // and its groups, missing until it has (for good when it stopped early).
    struct Parts {
        const thalorin::model::AnemoneModel& model;
        const CameraDragControl& cameraControl;
        const thalorin::render::Renderer& renderer;
        const Overlays& overlays;
        const std::string& setupFault;
        const std::vector<std::string>& skippedImages;
        const reef::params::CallbackMenuRef& params;
        const PanelGroups& panel;
    };

    // Null when neither variable is set.
    static std::unique_ptr<TestReport> fromEnvironment(reef::app::AppBasic& app, Parts parts);

    TestReport(reef::app::AppBasic& app, Parts parts, std::string path,
               std::chrono::milliseconds delay);
    ~TestReport();
    TestReport(const TestReport&) = delete;
    TestReport& operator=(const TestReport&) = delete;

    // The record as it would be written now.
    std::string text() const;

private:
    void beforeUpdate();
    void write() const;
    void followTentacles();
    void followKeys();

    reef::app::AppBasic& app_;
    Parts parts_;
    std::string path_;
    std::chrono::milliseconds delay_;
    boost::signals2::scoped_connection onUpdate_, onShutdown_, onKeyDown_;
    // Tentacle tips where the last rebuild put them, and how far any has been
    // from there since.
    uint64_t rebuildSeen_ = 0;
    std::vector<reef::Vec3f> restingTips_;
    float largestTipTravel_ = 0;
    // Space presses that reached the application, and the frames since the
    // last one in which the ball touched a tentacle.
    int throws_ = 0;
    int ballTouchFrames_ = 0;
};

}  // namespace thalorin::app
