// A live recording of the default model in a process of its own, so that a
// test can read its peak memory: FRAMES frames of 16x16 pixels, 1/60 s of
// simulated time apart, handed over as the window hands them, then both
// files written into FOLDER. Prints the notices; exits 0 when both files
// were written.
//   recording_memory_probe FOLDER FRAMES

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/SessionRecorder.h"
#include "model/AnemoneModel.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: recording_memory_probe FOLDER FRAMES\n";
        return 2;
    }
    const std::string folder = argv[1];
    const int frames = std::atoi(argv[2]);
    thalorin::AnemoneModel model;
    model.rebuild();
    SessionRecorder::Hooks hooks;
    hooks.folder = [&folder] { return folder; };
    hooks.notify = [](const std::string& line) { std::cout << line << std::endl; };
    SessionRecorder recorder(hooks);
    constexpr int kSide = 16;
    recorder.toggle(model, kSide, kSide);
    for (int k = 0; k < frames; ++k) {
        recorder.addFrame(model, 1.0 + k / 60.0, kSide, kSide,
                          std::vector<uint8_t>(kSide * kSide * 3, uint8_t(k)));
    }
    recorder.toggle(model, kSide, kSide);
    recorder.finishAll();
    return recorder.status().filesWritten.size() == 2 ? 0 : 1;
}
