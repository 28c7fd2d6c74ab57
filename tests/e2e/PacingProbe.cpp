// A minimal application on the framework: clears its window each frame and
// quits on Escape. The end-to-end pacing test watches the frame loop with it,
// free of the cost of the real scene.
//
// With PACING_PROBE_REPORT=FILE it rewrites FILE (JSON, atomically) before
// every frame: the frame count, the loop's clock, where the loop's schedule
// starts, and the loop's own record of its waits between frames.

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/app/AppBasic.h"
#include "framework/app/GlWindowBackEnd.h"

namespace {

class PacingProbe : public reef::app::AppBasic {
public:
    void prepareSettings(Settings* settings) override {
        settings->setWindowSize(875, 700);
        settings->setFrameRate(60.0f);
        settings->setBorderless(true);
        if (const char* path = std::getenv("PACING_PROBE_REPORT")) {
            reportPath_ = path;
        }
    }
    void update() override {
        if (!reportPath_.empty()) {
            writeReport();
        }
    }
    void draw() override {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void keyDown(reef::app::KeyEvent event) override {
        if (event.getCode() == reef::app::KeyEvent::KEY_ESCAPE) {
            quit();
        }
    }

private:
    void writeReport() const {
        const PacingRecord& pacing = getPacingRecord();
        const std::string temporary = reportPath_ + ".part";
        FILE* file = std::fopen(temporary.c_str(), "w");
        if (!file) {
            return;
        }
        std::fprintf(file,
                     "{\"frame\": %u, \"seconds\": %.6f, \"scheduleStart\": %.6f, "
                     "\"waits\": %llu, \"secondsWaited\": %.6f}\n",
                     getElapsedFrames(), getElapsedSeconds(), pacing.scheduleStart,
                     static_cast<unsigned long long>(pacing.waits), pacing.secondsWaited);
        if (std::fclose(file) == 0) {
            std::rename(temporary.c_str(), reportPath_.c_str());
        }
    }

    std::string reportPath_;
};

}  // namespace

int main(int argc, char* argv[]) {
    // Single-sampled: the probe's frames cost little on a software renderer,
    // so the loop's pacing shows on a slow or busy machine too.
    return reef::app::AppBasic::executeLaunch(std::make_unique<PacingProbe>(),
                                              std::make_shared<reef::app::GlWindowBackEnd>(0),
                                              "PacingProbe", argc, argv);
}
