// Reference views of the real program at its window size, rendered with a
// fixed frame time. A view fails when more than 0.3% of its pixels differ by
// more than 4/255 in a channel, or any pixel by more than 32/255 (llvmpipe
// builds may round a few edge pixels differently). A failure writes the
// actual frame and a difference image into the test's output folder.
// THALORIN_UPDATE_REFERENCES=1 rewrites the references instead
// (scripts/update-references.sh); look at every one you commit.
//
// Besides the pictures, every frame of every run must leave no GL error and
// no high-severity driver message.

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ThalorinHarness.h"

namespace {

using Kind = reef::platform::Message::Kind;

constexpr int kWidth = 875;
constexpr int kHeight = 700;
constexpr int kWarmUpFrames = 30;

using Step = std::function<void(ThalorinHarness&)>;

struct View {
    const char* name;
    Step apply;
    Step revert;
    int settleFrames = 0;  // frames between apply and capture
    // Step k runs 2 + k frames after apply, when settleFrames allows.
    std::vector<Step> later = {};
};

thalorin::render::RenderOptions& options(ThalorinHarness& h) {
    return h.look().render;
}

thalorin::model::AnemoneModel& model(ThalorinHarness& h) {
    return h.model();
}

thalorin::model::AnemoneSettings& look(ThalorinHarness& h) {
    return h.look().anemone;
}

std::vector<View> views() {
    std::vector<View> list = {
        {"defaults", nullptr, nullptr},
        {"sss-off", [](auto& h) { options(h).subsurface.useSss = false; },
         [](auto& h) { options(h).subsurface.useSss = true; }},
        {"bump-mapping-off",
         [](auto& h) {
             options(h).subsurface.useSss = false, options(h).shading.bumpMapping = false;
         },
         [](auto& h) {
             options(h).subsurface.useSss = true, options(h).shading.bumpMapping = true;
         }},
        {"view-bloom", [](auto& h) { options(h).bloom.viewBloom = true; },
         [](auto& h) { options(h).bloom.viewBloom = false; }},
        {"view-depth-texture", [](auto& h) { options(h).debugImages.viewDepthTexture = true; },
         [](auto& h) { options(h).debugImages.viewDepthTexture = false; }},
        {"view-normal-depth", [](auto& h) { options(h).debugImages.viewNormalDepth = true; },
         [](auto& h) { options(h).debugImages.viewNormalDepth = false; }},
        {"view-triangles", [](auto& h) { options(h).view.viewTriangles = true; },
         [](auto& h) { options(h).view.viewTriangles = false; }},
        {"view-normals", [](auto& h) { options(h).view.viewNormals = true; },
         [](auto& h) { options(h).view.viewNormals = false; }},
        {"view-capsules",
         [](auto& h) {
             options(h).capsules.viewCapsules = true, options(h).view.viewTentacles = false;
         },
         [](auto& h) {
             options(h).capsules.viewCapsules = false, options(h).view.viewTentacles = true;
         }},
        {"bent-cylindrical",
         [](auto& h) {
             look(h).shape.bendAngle = 60, look(h).tentacles.cylindrical = true;
             model(h).rebuild(look(h));
         },
         [](auto& h) {
             look(h).shape.bendAngle = 0, look(h).tentacles.cylindrical = false;
             model(h).rebuild(look(h));
         },
         10},
        {"ball-among-tentacles", [](auto& h) { model(h).throwBall(); }, nullptr, 18},
        // The new stop's entries are at the bottom: scroll the panel there once
        // they exist.
        {"panel-after-add-color",
         [](auto& h) { h.addColor(); },
         nullptr,
         4,
         {[](ThalorinHarness& h) {
              auto move = h.messageFor(Kind::MouseMove);
              move.position = {100, 300};
              h.send(move);
              auto wheel = h.messageFor(Kind::Wheel);
              wheel.position = {100, 300};
              wheel.wheelDelta = -120.0f * 40;
              h.send(wheel);
          },
          // Off the panel again, a frame later: the panel takes the wheel where
          // the pointer is when it draws, and a hovered entry shows its tooltip.
          [](ThalorinHarness& h) {
              auto away = h.messageFor(Kind::MouseMove);
              away.position = {600, 600};
              h.send(away);
          }}},
    };
    for (const char* map : {"bumps", "cells", "ridges", "scales"}) {
        list.push_back({map,
                        [map](ThalorinHarness& h) {
                            options(h).subsurface.useSss = false;
                            const auto& names = h.renderer().normalMapNames();
                            options(h).shading.normalMapSelection =
                                int32_t(std::find(names.begin(), names.end(), map) - names.begin());
                        },
                        [](ThalorinHarness& h) {
                            options(h).subsurface.useSss = true;
                            options(h).shading.normalMapSelection = 0;
                        },
                        1});
        list.back().name = map;
    }
    return list;
}

// `frames` frames as the program draws them (its antialiasing), each 1/60 s.
ThalorinHarness::Options fixedSteps(int frames, ThalorinHarness::Step beforeUpdate,
                                    ThalorinHarness::Step afterDraw = nullptr) {
    ThalorinHarness::Options options;
    options.frames = frames;
    options.fixedClock = true;
    options.antiAliasing = 5;
    options.beforeUpdate = std::move(beforeUpdate);
    options.afterDraw = std::move(afterDraw);
    return options;
}

std::string referencePath(const std::string& name) {
    return std::string(THALORIN_REFERENCE_DIR) + "/" + name + ".png";
}

bool writePng(const std::string& path, const Frame& frame) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(frame.width);
    image.height = png_uint_32(frame.height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, frame.rgba.data(), 0, nullptr) != 0;
}

bool readPng(const std::string& path, Frame* frame) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    frame->width = int(image.width);
    frame->height = int(image.height);
    frame->rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, frame->rgba.data(), 0, nullptr) != 0;
}

struct Comparison {
    size_t differing = 0;  // pixels off by more than 4/255 in a channel
    int largest = 0;       // largest channel difference
    Frame difference;      // |actual - reference| scaled up for viewing
};

Comparison compare(const Frame& actual, const Frame& reference) {
    Comparison c;
    c.difference = actual;
    for (size_t i = 0; i < actual.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t k = 0; k < 3; ++k) {
            worst = std::max(worst, std::abs(int(actual.rgba[i + k]) - int(reference.rgba[i + k])));
        }
        c.largest = std::max(c.largest, worst);
        c.differing += worst > 4 ? 1 : 0;
        const auto shown = static_cast<unsigned char>(std::min(255, worst * 8));
        c.difference.rgba[i] = c.difference.rgba[i + 1] = c.difference.rgba[i + 2] = shown;
        c.difference.rgba[i + 3] = 255;
    }
    return c;
}

TEST(RenderRegression, ReferenceViewsMatch) {
    const bool update = std::getenv("THALORIN_UPDATE_REFERENCES") != nullptr;
    const std::vector<View> list = views();
    // Each view: apply before the update of its first frame, capture after the
    // draw of its last, revert before the next view starts.
    struct Slot {
        int applyFrame, captureFrame;
    };
    std::vector<Slot> slots;
    int next = kWarmUpFrames;
    for (const View& v : list) {
        slots.push_back({next, next + v.settleFrames});
        next += v.settleFrames + 1;
    }
    std::vector<Frame> captured(list.size());
    const auto outcome = ThalorinHarness::run(fixedSteps(
        next,
        [&](ThalorinHarness& h, int frame) {
            for (size_t i = 0; i < list.size(); ++i) {
                if (slots[i].applyFrame == frame && list[i].apply) {
                    list[i].apply(h);
                }
                const int step = frame - slots[i].applyFrame - 2;
                if (step >= 0 && step < int(list[i].later.size())) {
                    list[i].later[size_t(step)](h);
                }
            }
        },
        [&](ThalorinHarness& h, int frame) {
            for (size_t i = 0; i < list.size(); ++i) {
                if (slots[i].captureFrame == frame) {
                    captured[i] = h.readFrame();
                    if (list[i].revert) {
                        list[i].revert(h);
                    }
                }
            }
        }));
    EXPECT_EQ(outcome.firstProblem(), "");

    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].name);
        const Frame& actual = captured[i];
        ASSERT_EQ(actual.rgba.size(), size_t(kWidth) * kHeight * 4);
        if (update) {
            EXPECT_TRUE(writePng(referencePath(list[i].name), actual));
            continue;
        }
        Frame reference;
        ASSERT_TRUE(readPng(referencePath(list[i].name), &reference))
            << "missing reference " << referencePath(list[i].name)
            << " (scripts/update-references.sh makes it)";
        ASSERT_EQ(reference.width, kWidth);
        ASSERT_EQ(reference.height, kHeight);
        const Comparison c = compare(actual, reference);
        const size_t allowed = size_t(kWidth) * kHeight * 3 / 1000;
        const bool ok = c.differing <= allowed && c.largest <= 32;
        if (!ok) {
            const std::string base = std::string(THALORIN_OUTPUT_DIR) + "/" + list[i].name;
            writePng(base + "-actual.png", actual);
            writePng(base + "-difference.png", c.difference);
        }
        EXPECT_TRUE(ok) << c.differing << " pixels differ by more than 4/255 (allowed " << allowed
                        << "), the largest difference is " << c.largest << "/255; see "
                        << THALORIN_OUTPUT_DIR;
    }
}

// At the start view, the frame with the tentacles drawn adaptively differs
// from the frame drawn in full in no more pixels than the reference views
// may, with at most a third of the tentacle triangles drawn. Not held to
// their largest difference of 32/255: a tip sphere's outline and the seam
// where a tube runs into it move by up to a pixel, and a sample of a bright
// tip over the dark backdrop is more than that. At most 0.05 % of the pixels
// may.
TEST(RenderRegression, AdaptiveTentacleDetailStaysWithinTheTolerance) {
    Frame full, adaptive;
    size_t fullTriangles = 0, adaptiveTriangles = 0;
    const auto outcome = ThalorinHarness::run(fixedSteps(
        kWarmUpFrames, nullptr, [&](ThalorinHarness& h, int frame) {
            if (frame != kWarmUpFrames - 1) {
                return;
            }
            thalorin::render::Renderer& renderer = h.renderer();
            const auto drawn = [&](Frame& picture, size_t& triangles) {
                renderer.prepare(h.frameInputs(), renderer.windowTargets());
                renderer.draw(h.frameInputs(), renderer.windowTargets());
                picture = h.readFrame();
                triangles = renderer.modelBuffers().drawnTriangles(
                    thalorin::render::ModelBuffers::Part::Tentacles);
            };
            drawn(full, fullTriangles);
            options(h).detail.tentacleDetail = thalorin::render::ModelDetailOptions::kAdaptive;
            drawn(adaptive, adaptiveTriangles);
            options(h).detail.tentacleDetail = thalorin::render::ModelDetailOptions::kFull;
        }));
    ASSERT_EQ(outcome.firstProblem(), "");
    ASSERT_EQ(full.rgba.size(), size_t(kWidth) * kHeight * 4);
    ASSERT_EQ(adaptive.rgba.size(), full.rgba.size());
    // 52 tentacles of 1200 triangles.
    EXPECT_EQ(fullTriangles, 52u * 1200u);
    EXPECT_LE(adaptiveTriangles, fullTriangles / 3);
    const Comparison c = compare(adaptive, full);
    const size_t allowed = size_t(kWidth) * kHeight * 3 / 1000;
    if (c.differing > allowed) {
        const std::string base = std::string(THALORIN_OUTPUT_DIR) + "/adaptive-detail";
        writePng(base + "-actual.png", adaptive);
        writePng(base + "-full.png", full);
        writePng(base + "-difference.png", c.difference);
    }
    EXPECT_LE(c.differing, allowed) << "pixels differing by more than 4/255; see "
                                    << THALORIN_OUTPUT_DIR;
    size_t beyond = 0;
    for (size_t i = 0; i < full.rgba.size(); i += 4) {
        for (size_t k = 0; k < 3; ++k) {
            if (std::abs(int(adaptive.rgba[i + k]) - int(full.rgba[i + k])) > 32) {
                ++beyond;
                break;
            }
        }
    }
    EXPECT_LE(beyond, size_t(kWidth) * kHeight / 2000) << "pixels differing by more than 32/255";
}

// Every switch toggled twice, every shape entry changed, colours added and
// removed, three window sizes and full screen: no GL error after any frame and
// no high-severity driver message.
TEST(GlErrors, ScriptedSessionLeavesNoErrors) {
    using Toggle = std::function<bool&(ThalorinHarness&)>;
    const std::vector<Toggle> toggles = {
        [](auto& h) -> bool& { return options(h).subsurface.useSss; },
        [](auto& h) -> bool& { return options(h).bloom.viewBloom; },
        [](auto& h) -> bool& { return options(h).debugImages.viewDepthTexture; },
        [](auto& h) -> bool& { return options(h).debugImages.viewNormalDepth; },
        [](auto& h) -> bool& { return options(h).background.viewTexture; },
        [](auto& h) -> bool& { return options(h).capsules.viewCapsules; },
        [](auto& h) -> bool& { return options(h).shading.bumpMapping; },
        [](auto& h) -> bool& { return h.look().animation; },
        [](auto& h) -> bool& { return options(h).view.viewTriangles; },
        [](auto& h) -> bool& { return options(h).view.viewNormals; },
        [](auto& h) -> bool& { return options(h).view.viewModel; },
        [](auto& h) -> bool& { return options(h).view.viewTentacles; },
        [](auto& h) -> bool& { return look(h).tentacles.cylindrical; },
    };
    using Change = std::function<void(thalorin::model::AnemoneSettings&)>;
    const std::vector<Change> shapes = {
        [](auto& m) { m.shape.topRadius = 50; },
        [](auto& m) { m.shape.bottomRadius = 140; },
        [](auto& m) { m.shape.bodyHeight = 120; },
        [](auto& m) { m.shape.middleRadius = 30; },
        [](auto& m) { m.shape.middleHeight = 0.3f; },
        [](auto& m) { m.shape.capScale = 0.6f; },
        [](auto& m) { m.shape.radialSegments = 12; },
        [](auto& m) { m.shape.heightSegments = 7; },
        [](auto& m) { m.shape.soleClamp = 0.6f; },
        [](auto& m) { m.shape.waveSize = 0.5f; },
        [](auto& m) { m.shape.numWaves = 3; },
        [](auto& m) { m.shape.bendAngle = 120; },
        [](auto& m) { m.shape.bendAxis = reef::Vec3f(1, 0, 1); },
        [](auto& m) { m.tentacles.inLine = 7; },
        [](auto& m) { m.tentacles.lines = 2; },
        [](auto& m) { m.tentacles.radius = 2; },
        [](auto& m) { m.tentacles.height = 3; },
    };
    const std::vector<reef::Vec2i> sizes = {{640, 480}, {320, 200}, {1000, 300}};
    int next = 2;
    std::vector<Step> script;
    for (const Toggle& t : toggles) {
        for (int i = 0; i < 4; ++i) {  // on/off twice
            script.push_back([t](auto& h) { t(h) = !t(h); });
        }
    }
    for (const Change& c : shapes) {
        script.push_back([c](auto& h) {
            c(look(h));
            model(h).rebuild(look(h));
        });
    }
    for (int i = 0; i < 3; ++i) {
        script.push_back([](auto& h) { h.addColor(); });
    }
    for (int i = 0; i < 6; ++i) {
        script.push_back([](auto& h) { h.removeColor(); });
    }
    for (const reef::Vec2i& size : sizes) {
        script.push_back([size](ThalorinHarness& h) { h.resizeWindow(size.x, size.y); });
    }
    script.push_back([](ThalorinHarness& h) { h.getWindow()->setFullScreen(true); });
    script.push_back([](ThalorinHarness& h) { h.getWindow()->setFullScreen(false); });

    const auto outcome = ThalorinHarness::run(
        fixedSteps(next + int(script.size()) + 2, [&](ThalorinHarness& h, int frame) {
            const int step = frame - next;
            if (step >= 0 && step < int(script.size())) {
                script[size_t(step)](h);
            }
        }));
    EXPECT_EQ(outcome.firstProblem(), "");
}

}  // namespace
