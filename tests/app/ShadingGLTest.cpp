// The shading passes of the real application, run in-process: the state the
// ambient-occlusion pre-pass leaves, which targets each switch writes, the
// orientation of the debug images, and image checks that a broken pass fails.
//
// llvmpipe is slow at the full 875 x 700, so the checks shrink the window
// (the native window keeps its size; frames land in its lower-left corner),
// stop the animation so that frames compare, and draw the renderer's frame
// alone, with the lights held still and without the panel.
//
// [SECTION] Helpers
// [SECTION] Ambient-occlusion pre-pass
// [SECTION] Model shading
// [SECTION] Bloom
// [SECTION] Debug images and overlays
// [SECTION] Every combination of the view switches

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/gl/State.h"
#include "tests/support/ProgramRemoval.h"
#include "tests/support/ReferencePrePass.h"
#include "tests/support/ThalorinHarness.h"

namespace {

using reef::Area;
using reef::ColorA;
using reef::Vec2f;
using reef::Vec3f;
using reef::gl::Fbo;
using thalorin::render::FrameInputs;
using thalorin::render::Renderer;
using thalorin::render::RenderOptions;

// [SECTION] Helpers

constexpr int kWidth = 400;
constexpr int kHeight = 320;
// At this time light 1 stands right of the body and light 2 behind it on the
// left, so that no marker covers the front of the body.
constexpr double kLightTime = 1.5708;
// Two units of an 8-bit channel: the window holds 8 bits per channel.
constexpr float kByteTolerance = 2.0f / 255.0f;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;  // row by row, four floats a pixel

    const float* at(int x, int row) const {
        return &rgba[(static_cast<size_t>(row) * width + x) * 4];
    }
};

// A rectangle of pixels, rows counted from the top of the window.
struct Box {
    int x0, y0, x1, y1;  // inclusive
};

// The frame just drawn, read from the back buffer before any swap, with row 0
// at the top of the window.
Image readWindow(const ThalorinHarness& app) {
    const Frame frame = app.readFrame();
    Image image{frame.width, frame.height, std::vector<float>(frame.rgba.size())};
    std::transform(frame.rgba.begin(), frame.rgba.end(), image.rgba.begin(),
                   [](unsigned char byte) { return byte / 255.0f; });
    return image;
}

// A target's colour texture, resolved, with row 0 its first texture row (the
// bottom of what was rendered into it).
Image readTarget(const Fbo& fbo) {
    const reef::gl::Texture texture = fbo.getTexture(0);
    Image image{texture.getWidth(), texture.getHeight(), {}};
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    texture.bind(0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, image.rgba.data());
    texture.unbind(0);
    return image;
}

void fill(const Fbo& fbo, const ColorA& color) {
    fbo.bindFramebuffer();
    reef::gl::clear(color, false);
    Fbo::unbindFramebuffer();
}

float maxDifference(const Image& image, const ColorA& color) {
    const float c[4] = {color.r, color.g, color.b, color.a};
    float worst = 0;
    for (size_t i = 0; i < image.rgba.size(); ++i) {
        worst = std::max(worst, std::fabs(image.rgba[i] - c[i % 4]));
    }
    return worst;
}

// Pixels of `box` whose colour differs by more than `tolerance` in a channel.
int countDiffering(const Image& a, const Image& b, const Box& box, float tolerance) {
    int count = 0;
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) {
            const float* p = a.at(x, y);
            const float* q = b.at(x, y);
            for (int k = 0; k < 3; ++k) {
                if (std::fabs(p[k] - q[k]) > tolerance) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

int boxArea(const Box& box) {
    return (box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1);
}

// Mean of the red, green and blue channels over the pixels of `box`.
float meanBrightness(const Image& image, const Box& box) {
    double sum = 0;
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) {
            const float* p = image.at(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    }
    return static_cast<float>(sum / boxArea(box));
}

// Window position of a world point: x from the left, y from the top.
Vec2f project(const reef::CameraPersp& camera, const Vec3f& world, int width, int height) {
    const Vec3f eye = camera.getModelViewMatrix().transformPoint(world);
    const reef::Matrix44f& p = camera.getProjectionMatrix();
    const auto clip = [&](int row) {
        return p.at(row, 0) * eye.x + p.at(row, 1) * eye.y + p.at(row, 2) * eye.z + p.at(row, 3);
    };
    const float w = clip(3);
    return {(clip(0) / w + 1.0f) * 0.5f * width, (1.0f - clip(1) / w) * 0.5f * height};
}

Box boxAround(const Vec2f& centre, int radius) {
    const int x = static_cast<int>(centre.x);
    const int y = static_cast<int>(centre.y);
    return {x - radius, y - radius, x + radius, y + radius};
}

// The front of the body, well inside its silhouette at the start view: 50
// units either side of the axis, from 30 to 170 units up.
Box bodyFront(const reef::CameraPersp& camera, int width, int height) {
    const Vec2f topLeft = project(camera, Vec3f(-50, 170, 0), width, height);
    const Vec2f bottomRight = project(camera, Vec3f(50, 30, 0), width, height);
    return {static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
            static_cast<int>(bottomRight.x), static_cast<int>(bottomRight.y)};
}

// Mean brightness round the tentacle roots on the front half of the dome,
// which the start view sees over the rim: the neighbouring tentacles and the
// dome fold round each root. `image` has row 0 at the top of the view.
float meanAmongFrontRoots(const Image& image, const ThalorinHarness& app) {
    const reef::CameraPersp camera = app.cameraControl().camera();
    double sum = 0;
    int roots = 0;
    for (const thalorin::physics::TentacleChain& chain : app.model().tentacleChains()) {
        const btVector3& root = chain.rootPosition();
        if (root.z() < 40) {
            continue;
        }
        const Vec3f position(root.x(), root.y(), root.z());
        sum += meanBrightness(image,
                              boxAround(project(camera, position, image.width, image.height), 3));
        ++roots;
    }
    EXPECT_GT(roots, 0) << "no tentacle root on the front of the dome";
    return roots > 0 ? static_cast<float>(sum / roots) : 1.0f;
}

RenderOptions& options(ThalorinHarness& app) {
    return app.look().render;
}

const thalorin::render::RenderTargets& targets(ThalorinHarness& app) {
    return app.renderer().windowTargets();
}

// The window's frame as the application draws it now, with the lights held
// at kLightTime, so that frames drawn one after another compare.
FrameInputs heldFrame(ThalorinHarness& app) {
    FrameInputs frame = app.frameInputs();
    frame.lights = thalorin::render::lightRigAt(kLightTime);
    return frame;
}

// The application's update, the renderer's pre-pass included.
void update(ThalorinHarness& app) {
    app.ThalorinApp::update();
}

// The renderer's pre-pass alone, as the update runs it.
void renderPrePass(ThalorinHarness& app) {
    Renderer& renderer = app.renderer();
    renderer.renderAmbientOcclusion(app.frameInputs(), renderer.windowTargets());
}

reef::Area modelPrePassArea(ThalorinHarness& app) {
    Renderer& renderer = app.renderer();
    return thalorin::render::OcclusionPass::modelArea(app.frameInputs(), renderer.windowTargets(),
                                                      app.look().render.view);
}

// The renderer's frame in the window, without the panel.
Image drawFrame(ThalorinHarness& app, const FrameInputs& frame) {
    Renderer& renderer = app.renderer();
    renderer.draw(frame, renderer.windowTargets());
    return readWindow(app);
}

Image drawFrame(ThalorinHarness& app) {
    return drawFrame(app, heldFrame(app));
}

Image frame(ThalorinHarness& app) {
    update(app);
    return drawFrame(app);
}

// Runs `script` in the first update, on a kWidth x kHeight window with the
// model standing still.
void runAtImageSize(const std::function<void(ThalorinHarness&)>& script) {
    const auto outcome = ThalorinHarness::runAt(0, [&](ThalorinHarness& app) {
        app.resizeWindow(kWidth, kHeight);
        app.look().animation = false;
        script(app);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    });
    EXPECT_EQ(outcome.firstProblem(), "");
}

// What every pass switches off again before it returns.
void expectPassStateOff() {
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_FALSE(depthWrites);
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
}

// [SECTION] Ambient-occlusion pre-pass

TEST(ShadingPrePass, LeavesTheFramebufferViewportAndStateAsItFoundThem) {
    const struct {
        const char* name;
        bool withoutNormalDepthProgram, withoutOcclusionProgram;
    } cases[] = {
        {"both stages", false, false},
        {"occlusion stage alone", true, false},
        {"normal-depth stage alone", false, true},
    };
    const auto outcome = ThalorinHarness::runAt(0, [&](ThalorinHarness& app) {
        app.resizeWindow(160, 120);
        thalorin::render::OcclusionPass& pass = app.renderer().occlusionPass();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            std::optional<ProgramRemoval> normalDepthRemoved, occlusionRemoved;
            if (c.withoutNormalDepthProgram) {
                normalDepthRemoved.emplace(pass.normalDepthProgram());
            }
            if (c.withoutOcclusionProgram) {
                occlusionRemoved.emplace(pass.occlusionProgram());
            }
            reef::gl::setViewport(Area(5, 6, 70, 80));
            // One level deeper than a frame leaves them, to see them kept.
            reef::gl::pushMatrices();
            GLint projectionBefore = 0, modelViewBefore = 0;
            glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionBefore);
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelViewBefore);

            renderPrePass(app);

            GLint framebuffer = -1, projection = 0, modelView = 0, matrixMode = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
            EXPECT_EQ(framebuffer, 0);
            EXPECT_EQ(reef::gl::getViewport(), Area(5, 6, 70, 80));
            expectPassStateOff();
            glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelView);
            glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
            EXPECT_EQ(projection, projectionBefore);
            EXPECT_EQ(modelView, modelViewBefore);
            EXPECT_EQ(matrixMode, GL_MODELVIEW);
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            reef::gl::popMatrices();
        }
    });
    EXPECT_EQ(outcome.firstProblem(), "");
}

// With nothing to draw the normal-depth image is its clear colour, which the
// occlusion stage reads as "no surface": nothing is occluded.
TEST(ShadingPrePass, NoModelGivesABlankNormalDepthImageAndNoOcclusion) {
    runAtImageSize([](ThalorinHarness& app) {
        options(app).view.viewModel = false;
        options(app).view.viewTentacles = false;
        update(app);
        EXPECT_LE(maxDifference(readTarget(targets(app).normalDepth), ColorA(0, 0, 0, 1)), 1e-3f);
        EXPECT_LE(maxDifference(readTarget(targets(app).occlusion), ColorA(1, 1, 1, 1)), 1e-3f);
    });
}

// The pre-pass clears, draws and resolves only where the model can be now or
// was in the last pass; elsewhere its targets keep their clear colours, which
// is what a pass over everything gives there. From the start view, after the
// view moved, and from inside the crown, where the bound is the whole image.
TEST(ShadingPrePass, BoundToTheModelItsImagesEqualAPassOverEverythingBitForBit) {
    runAtImageSize([](ThalorinHarness& app) {
        using Images = std::pair<std::vector<float>, std::vector<float>>;
        const auto images = [&] {
            return Images(readTarget(targets(app).normalDepth).rgba,
                          readTarget(targets(app).occlusion).rgba);
        };
        const auto passOverEverything = [&] {
            renderPrePassOverEverything(app);
            return images();
        };
        update(app);  // the frame's own pass
        const Images start = images();
        const Area area = modelPrePassArea(app);
        EXPECT_LT(area.getWidth() * area.getHeight(), kWidth * kHeight / 2)
            << "the bound does not narrow the start view";
        EXPECT_TRUE(start == passOverEverything()) << "start view";

        const struct {
            const char* view;
            Vec3f eye;
        } views[] = {{"moved aside", Vec3f(250, 150, 450)}, {"back", Vec3f(0, 100, 600)},
                     {"inside the crown", Vec3f(0, 150, 60)}};
        for (const auto& v : views) {
            renderPrePass(app);  // a bound pass at the view before
            reef::CameraPersp camera = app.cameraControl().camera();
            camera.setEyePoint(v.eye);
            camera.setCenterOfInterestPoint(Vec3f(0, 100, 0));
            app.cameraControl().setCurrentCam(camera);
            renderPrePass(app);
            const Images bound = images();
            EXPECT_TRUE(bound == passOverEverything()) << v.view;
        }
        EXPECT_EQ(modelPrePassArea(app), Area(0, 0, kWidth, kHeight));
    });
}

// Every pixel of the normal-depth image holds one surface or none: a unit
// normal, or the clear colour. Rasterised sample by sample, a pixel on an
// outline resolves to the mean of a surface and the background, a short
// normal at a depth no surface has, and the occlusion kernel then darkens
// every outline; the comparison case shows that the check sees it.
TEST(ShadingPrePass, EveryNormalDepthPixelHoldsOneSurfaceOrNone) {
    runAtImageSize([](ThalorinHarness& app) {
        update(app);
        for (const bool edgeSamples : {false, true}) {
            SCOPED_TRACE(edgeSamples ? "every sample rasterised" : "the program's pass");
            if (edgeSamples) {
                renderPrePassOverEverything(app, true);
            } else {
                renderPrePass(app);
            }
            const Image image = readTarget(targets(app).normalDepth);
            int surfaces = 0;
            int mixed = 0;
            for (size_t i = 0; i < image.rgba.size(); i += 4) {
                const float* p = &image.rgba[i];
                if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 1) {
                    continue;  // no surface
                }
                ++surfaces;
                const Vec3f normal(p[0] * 2 - 1, p[1] * 2 - 1, p[2] * 2 - 1);
                mixed += std::fabs(normal.length() - 1) > 0.02f;
            }
            EXPECT_GT(surfaces, kWidth * kHeight / 20);
            if (edgeSamples) {
                EXPECT_GT(mixed, 100);
            } else {
                EXPECT_EQ(mixed, 0);
            }
        }
    });
}

// The occlusion image holds the view upside down relative to a framebuffer
// image: its first texture row is the top of the view. So a window position
// (x, y from the top) reads texture row y.
TEST(ShadingPrePass, OcclusionIsDarkerAmongTheTentacleRootsThanOnTheOpenWall) {
    runAtImageSize([](ThalorinHarness& app) {
        update(app);
        const Image occlusion = readTarget(targets(app).occlusion);
        ASSERT_EQ(occlusion.width, kWidth);
        ASSERT_EQ(occlusion.height, kHeight);
        const reef::CameraPersp camera = app.cameraControl().camera();

        const float amongRoots = meanAmongFrontRoots(occlusion, app);
        const float wall = meanBrightness(
            occlusion, boxAround(project(camera, Vec3f(0, 100, 0), kWidth, kHeight), 4));

        EXPECT_GT(wall, 0.9f) << "the open wall is occluded";
        EXPECT_LT(amongRoots, wall - 0.1f) << "no crease shows among the tentacle roots";
        // "SSAO darkness" 0.7: nothing is darker than 1 - 0.7.
        EXPECT_GE(amongRoots, 0.3f - 1e-3f);
    });
}

// [SECTION] Model shading

TEST(ShadingSwitches, UseSssOffRunsNeitherPrePassStage) {
    runAtImageSize([](ThalorinHarness& app) {
        const ColorA marker(0.25f, 0.5f, 0.75f, 0.5f);
        options(app).subsurface.useSss = false;
        fill(targets(app).normalDepth, marker);
        fill(targets(app).occlusion, marker);
        frame(app);
        EXPECT_LE(maxDifference(readTarget(targets(app).normalDepth), marker), 1e-3f);
        EXPECT_LE(maxDifference(readTarget(targets(app).occlusion), marker), 1e-3f);

        // On again: the next update recomputes both. The top-left corner is
        // backdrop: cleared normal-depth, no occlusion.
        options(app).subsurface.useSss = true;
        update(app);
        const Image normalDepth = readTarget(targets(app).normalDepth);
        const Image occlusion = readTarget(targets(app).occlusion);
        const float* cleared = normalDepth.at(0, kHeight - 1);
        EXPECT_FLOAT_EQ(cleared[0], 0.0f);
        EXPECT_FLOAT_EQ(cleared[3], 1.0f);
        EXPECT_FLOAT_EQ(occlusion.at(0, 0)[0], 1.0f);
        // The middle of the view shows the body: nearer than the far plane.
        EXPECT_LT(normalDepth.at(kWidth / 2, kHeight / 2)[3], 1.0f);
    });
}

// Only the bump-gradient program binds the normal map: changing it shows in
// that shading alone. The subsurface branch ignores "bump mapping".
TEST(ShadingSwitches, TheNormalMapShowsOnlyThroughTheBumpGradientProgram) {
    const struct {
        const char* name;
        bool useSss, bumpMapping, normalMapShows;
    } cases[] = {
        {"subsurface", true, true, false},
        {"bump-gradient", false, true, true},
        {"phong", false, false, false},
    };
    runAtImageSize([&](ThalorinHarness& app) {
        ASSERT_GE(app.renderer().normalMaps().size(), 2u);
        const Box body = bodyFront(app.cameraControl().camera(), kWidth, kHeight);
        std::vector<Image> firstMapFrames;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            options(app).subsurface.useSss = c.useSss;
            options(app).shading.bumpMapping = c.bumpMapping;
            options(app).shading.normalMapSelection = 0;
            firstMapFrames.push_back(frame(app));
            options(app).shading.normalMapSelection = 1;
            const Image secondMap = frame(app);
            const int changed =
                countDiffering(firstMapFrames.back(), secondMap, body, kByteTolerance);
            if (c.normalMapShows) {
                EXPECT_GT(changed, boxArea(body) / 4);
            } else {
                EXPECT_EQ(changed, 0);
            }
        }
        // Switching "use SSS" off changes the model's shading.
        EXPECT_GT(countDiffering(firstMapFrames[0], firstMapFrames[1], body, kByteTolerance),
                  boxArea(body) / 2);
    });
}

// All three lights reach the subsurface shading, and the body's colour
// follows them as they move.
TEST(ShadingSss, EachLightAndItsMovementColourTheBody) {
    runAtImageSize([](ThalorinHarness& app) {
        const Box body = bodyFront(app.cameraControl().camera(), kWidth, kHeight);
        update(app);
        const Image lit = drawFrame(app);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("light " + std::to_string(i));
            FrameInputs frame = heldFrame(app);
            frame.lights.colors[i] = Vec3f(0, 0, 0);
            const Image dark = drawFrame(app, frame);
            EXPECT_GT(countDiffering(lit, dark, body, kByteTolerance), boxArea(body) / 50);
        }
        // Half a turn later lights 1 and 2 stand elsewhere.
        FrameInputs frame = app.frameInputs();
        frame.lights = thalorin::render::lightRigAt(kLightTime + 3.0);
        const Image later = drawFrame(app, frame);
        EXPECT_GT(countDiffering(lit, later, body, kByteTolerance), boxArea(body) / 10);
    });
}

// The subsurface shading reads the occlusion image the right way round: with
// "SSAO darkness" at 0 (no occlusion anywhere) the crease among the roots
// brightens while the open wall stays as it was.
TEST(ShadingSss, OcclusionDarkensTheCreasesOfTheShadedModel) {
    runAtImageSize([](ThalorinHarness& app) {
        const reef::CameraPersp camera = app.cameraControl().camera();
        const Box wall = boxAround(project(camera, Vec3f(0, 100, 0), kWidth, kHeight), 4);
        const Image occluded = frame(app);
        options(app).occlusion.darkness = 0;
        const Image open = frame(app);
        EXPECT_GT(meanAmongFrontRoots(open, app), meanAmongFrontRoots(occluded, app) + 0.02f);
        EXPECT_NEAR(meanBrightness(open, wall), meanBrightness(occluded, wall), 0.01f);
    });
}

// [SECTION] Bloom

TEST(ShadingBloom, OffLeavesItsTargetsAlone) {
    runAtImageSize([](ThalorinHarness& app) {
        const ColorA marker(0.2f, 0.4f, 0.6f, 0.8f);
        const thalorin::render::RenderTargets& window = targets(app);
        const Fbo* bloomTargets[] = {&window.scene, &window.blurA, &window.blurB};
        for (const Fbo* target : bloomTargets) {
            fill(*target, marker);
        }
        frame(app);
        for (const Fbo* target : bloomTargets) {
            EXPECT_LE(maxDifference(readTarget(*target), marker), 1.0f / 255.0f);
        }
    });
}

TEST(ShadingBloom, OnDrawsTheModelOffScreenBlursItAndGlowsOverTheBackdrop) {
    runAtImageSize([](ThalorinHarness& app) {
        const reef::CameraPersp camera = app.cameraControl().camera();
        const Box body = bodyFront(camera, kWidth, kHeight);
        const Vec2f middle = project(camera, Vec3f(0, 100, 0), kWidth, kHeight);
        const Image plain = frame(app);
        float plainDepth = 0;
        glReadPixels(static_cast<int>(middle.x), kHeight - 1 - static_cast<int>(middle.y), 1, 1,
                     GL_DEPTH_COMPONENT, GL_FLOAT, &plainDepth);

        const ColorA marker(0.2f, 0.4f, 0.6f, 0.8f);
        fill(targets(app).blurA, marker);
        fill(targets(app).blurB, marker);
        options(app).bloom.viewBloom = true;
        const Image bloom = frame(app);
        expectPassStateOff();

        // The scene target: the model opaque, the rest transparent black.
        // Framebuffer rows count from the bottom.
        const Image scene = readTarget(targets(app).scene);
        const int sceneRow = kHeight - 1 - static_cast<int>(middle.y);
        EXPECT_FLOAT_EQ(scene.at(static_cast<int>(middle.x), sceneRow)[3], 1.0f);
        EXPECT_FLOAT_EQ(scene.at(kWidth - 1, kHeight - 1)[3], 0.0f);
        EXPECT_FLOAT_EQ(scene.at(kWidth - 1, kHeight - 1)[0], 0.0f);

        // Both blur targets were drawn: the middle holds the blurred body,
        // the far corner stays clear.
        for (const Fbo* target : {&targets(app).blurA, &targets(app).blurB}) {
            const Image blurred = readTarget(*target);
            const float* centre = blurred.at(32, 32);
            EXPECT_GT(centre[0] + centre[1] + centre[2], 0.1f);
            const float* corner = blurred.at(63, 63);
            EXPECT_EQ(std::max({corner[0], corner[1], corner[2], corner[3]}), 0.0f);
        }

        // The backdrop far from the model shows through unchanged; the band
        // round the body glows; the body itself is at least as bright.
        const Box corner{kWidth - 12, 2, kWidth - 3, 11};
        EXPECT_EQ(countDiffering(plain, bloom, corner, kByteTolerance), 0);
        int silhouette = static_cast<int>(middle.x);
        while (silhouette > 0 && scene.at(silhouette, sceneRow)[3] > 0) {
            --silhouette;
        }
        const Box besideBody = boxAround(Vec2f(static_cast<float>(silhouette - 6), middle.y), 3);
        EXPECT_GT(meanBrightness(bloom, besideBody), meanBrightness(plain, besideBody) + 0.02f);
        EXPECT_GE(meanBrightness(bloom, body), meanBrightness(plain, body));

        // The model's depth is in the window, as without bloom, so that the
        // floor, ball and capsules drawn afterwards are hidden behind it.
        float bloomDepth = 1;
        glReadPixels(static_cast<int>(middle.x), kHeight - 1 - static_cast<int>(middle.y), 1, 1,
                     GL_DEPTH_COMPONENT, GL_FLOAT, &bloomDepth);
        EXPECT_LT(plainDepth, 1.0f);
        EXPECT_NEAR(bloomDepth, plainDepth, 1e-4f);
    });
}

// [SECTION] Debug images and overlays

// "view normal depth" is drawn last, in white, and so hides the occlusion
// image; drawTexture puts the first texture row at the top, so the window
// shows the normal-depth image upside down.
TEST(ShadingDebugImages, NormalDepthImageIsDrawnLastInWhiteUpsideDown) {
    const struct {
        const char* name;
        bool viewDepthTexture;
    } cases[] = {
        {"alone (the ball's black is the current colour)", false},
        {"over the occlusion image", true},
    };
    runAtImageSize([&](ThalorinHarness& app) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            options(app).debugImages.viewDepthTexture = c.viewDepthTexture;
            options(app).debugImages.viewNormalDepth = true;
            const Image window = frame(app);
            const Image normalDepth = readTarget(targets(app).normalDepth);
            float worst = 0;
            for (int row = 0; row < kHeight; ++row) {
                for (int x = 0; x < kWidth; ++x) {
                    for (int k = 0; k < 3; ++k) {
                        worst = std::max(
                            worst, std::fabs(window.at(x, row)[k] - normalDepth.at(x, row)[k]));
                    }
                }
            }
            EXPECT_LE(worst, kByteTolerance);
        }
    });
}

TEST(ShadingDebugImages, DepthTextureShowsTheOcclusionImageTheRightWayUp) {
    runAtImageSize([](ThalorinHarness& app) {
        options(app).debugImages.viewDepthTexture = true;
        const Image window = frame(app);
        const Image occlusion = readTarget(targets(app).occlusion);
        const reef::CameraPersp camera = app.cameraControl().camera();

        // Texture row y at window row y: a framebuffer image would be flipped.
        float worst = 0;
        for (int row = 0; row < kHeight; ++row) {
            for (int x = 0; x < kWidth; ++x) {
                worst = std::max(worst, std::fabs(window.at(x, row)[0] - occlusion.at(x, row)[0]));
            }
        }
        EXPECT_LE(worst, kByteTolerance);

        // And the model stands where the scene shows it: the dark crease
        // among the roots above the open wall.
        const Box wall = boxAround(project(camera, Vec3f(0, 100, 0), kWidth, kHeight), 4);
        EXPECT_LT(meanAmongFrontRoots(window, app), meanBrightness(window, wall) - 0.1f);
    });
}

// The overlays draw over the model in their own colours: the normals as
// white arrows, the triangles as a pink wireframe.
TEST(ShadingDebugViews, NormalsAndTrianglesDrawOverTheModel) {
    const struct {
        const char* name;
        bool thalorin::render::ModelViewOptions::*view;
        float r, g, b;
    } cases[] = {
        {"view normals", &thalorin::render::ModelViewOptions::viewNormals, 1, 1, 1},
        {"view triangles", &thalorin::render::ModelViewOptions::viewTriangles, 0.96f, 0.48f, 0.51f},
    };
    runAtImageSize([&](ThalorinHarness& app) {
        const Box body = bodyFront(app.cameraControl().camera(), kWidth, kHeight);
        const auto countColour = [&](const Image& image, float r, float g, float b) {
            int count = 0;
            for (int y = body.y0; y <= body.y1; ++y) {
                for (int x = body.x0; x <= body.x1; ++x) {
                    const float* p = image.at(x, y);
                    if (std::fabs(p[0] - r) <= kByteTolerance &&
                        std::fabs(p[1] - g) <= kByteTolerance &&
                        std::fabs(p[2] - b) <= kByteTolerance) {
                        ++count;
                    }
                }
            }
            return count;
        };
        const Image without = frame(app);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            options(app).view.*c.view = true;
            const Image with = frame(app);
            options(app).view.*c.view = false;
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            EXPECT_EQ(countColour(without, c.r, c.g, c.b), 0);
            EXPECT_GT(countColour(with, c.r, c.g, c.b), boxArea(body) / 20);
        }
    });
}

// [SECTION] Every combination of the view switches

TEST(ShadingFrame, NoGlErrorInAnyCombinationOfTheViewSwitches) {
    const auto outcome = ThalorinHarness::runAt(0, [](ThalorinHarness& app) {
        app.resizeWindow(160, 120);
        app.look().animation = false;
        // A coarse model with a few tentacles: the normals view alone draws
        // an arrow per triangle, some hundred thousand at the defaults.
        thalorin::model::AnemoneModel& model = app.model();
        thalorin::model::AnemoneSettings& look = app.look().anemone;
        look.shape.radialSegments = 8;
        look.shape.heightSegments = 4;
        look.tentacles.inLine = 3;
        look.tentacles.lines = 1;
        model.rebuild(look);
        RenderOptions& o = options(app);
        bool* switches[] = {&o.background.viewTexture,
                            &o.bloom.viewBloom,
                            &o.capsules.viewCapsules,
                            &o.debugImages.viewDepthTexture,
                            &o.debugImages.viewNormalDepth,
                            &o.view.viewTriangles,
                            &o.view.viewNormals,
                            &o.view.viewModel,
                            &o.view.viewTentacles};
        constexpr int kSwitches = sizeof(switches) / sizeof(switches[0]);
        int failures = 0;
        for (int combination = 0; combination < (1 << kSwitches) && failures < 5; ++combination) {
            for (int s = 0; s < kSwitches; ++s) {
                *switches[s] = (combination >> s) & 1;
            }
            // Both shadings and both lit programs, out of step with the switches.
            options(app).subsurface.useSss = combination % 3 != 0;
            options(app).shading.bumpMapping = combination % 5 != 0;
            app.ThalorinApp::update();
            app.draw();
            const GLenum error = glGetError();
            GLint projection = 0, modelView = 0;
            glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelView);
            const bool cleanState = !glIsEnabled(GL_CULL_FACE) && !glIsEnabled(GL_DEPTH_TEST) &&
                                    !glIsEnabled(GL_BLEND) && projection == 1 && modelView == 1;
            if (error != GL_NO_ERROR || !cleanState) {
                ADD_FAILURE() << "switch combination " << combination << ": GL error 0x" << std::hex
                              << error << std::dec
                              << (cleanState ? "" : ", state left switched on");
                ++failures;
            }
        }
    });
    EXPECT_EQ(outcome.firstProblem(), "");
}

}  // namespace
