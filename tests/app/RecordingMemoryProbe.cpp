// A live recording in a process of its own, so that a test can read its
// peak memory: FRAMES frames of 16x16 pixels, 1/60 s of simulated time
// apart, handed over as the window hands them, then both files written into
// FOLDER. The default model, or with "lush" the benchmarks' lush layout of
// 992 tentacles. Prints the notices; exits 0 when both files were written.
//   recording_memory_probe FOLDER FRAMES [lush]

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/SessionRecorder.h"
#include "model/AnemoneModel.h"
#include "tests/support/LushLayout.h"

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "lush")) {
        std::cerr << "usage: recording_memory_probe FOLDER FRAMES [lush]\n";
        return 2;
    }
    const std::string folder = argv[1];
    const int frames = std::atoi(argv[2]);
    thalorin::model::AnemoneModel model;
    thalorin::model::AnemoneSettings look;
    if (argc == 4) {
        applyLushLayout(look);
    }
    model.rebuild(look);
    thalorin::app::SessionRecorder::Hooks hooks;
    hooks.folder = [&folder] { return folder; };
    hooks.notify = [](const std::string& line) { std::cout << line << std::endl; };
    thalorin::app::SessionRecorder recorder(hooks);
    constexpr int kSide = 16;
    recorder.toggle(model, kSide, kSide);
    for (int k = 0; k < frames; ++k) {
        recorder.addFrame(model, thalorin::model::GradientSettings(), 1.0 + k / 60.0, kSide, kSide,
                          std::vector<uint8_t>(kSide * kSide * 3, uint8_t(k)));
    }
    if (recorder.isRecording()) {
        recorder.toggle(model, kSide, kSide);
    }
    recorder.finishAll();
    return recorder.status().filesWritten.size() == 2 ? 0 : 1;
}
