#pragma once
// The renderer's settings, grouped by the pass that reads them, with the
// values a session starts with. They are part of the look
// (parameters/LookSettings.h) and reach the renderer with each frame
// (FrameInputs.h). Plain values, no GL: the command line reads presets with
// them.

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "framework/math/Color.h"

namespace thalorin::render {

// The backdrop and what stands round the model (render/BackgroundPass.h).
struct BackgroundOptions {
    // The noise texture over the backdrop's top-left corner.
    bool viewTexture = false;
    bool showBall = true;
    // The spheres that mark the three lights.
    bool showLightMarkers = true;
    // The ground the anemone stands on; without, a transparent still holds
    // the anemone alone.
    bool showFloor = true;
};

// Stills (render/Stills.cpp); the window's frame is drawn as always.
struct StillOptions {
    // RGBA with the backdrop left out: alpha is how much of a pixel the
    // scene (model, floor, ball, markers) covers.
    bool transparentBackground = false;
};

// The model's meshes as every pass draws them (render/ModelBuffers.h,
// render/TentacleDetail.h).
struct ModelDetailOptions {
    enum TentacleDetail : int32_t { kFull = 0, kAdaptive = 1 };
    // Position in tentacleDetailNames(): every tentacle with all its
    // triangles, or coarser where it is small on screen.
    int32_t tentacleDetail = kFull;
};

// The choices of "tentacle detail", in the order of ModelDetailOptions.
inline const std::vector<std::string>& tentacleDetailNames() {
    static const std::vector<std::string> names = {"full", "adaptive"};
    return names;
}

// The lit model without subsurface shading (render/ModelShadingPass.h).
struct ModelShadingOptions {
    float textureAlpha = 0.8f;
    // The bump-gradient program with the chosen normal map; Phong without.
    bool bumpMapping = true;
    // Position in the renderer's normalMapNames().
    int32_t normalMapSelection = 0;
};

// The normal-depth and ambient-occlusion pre-pass (render/OcclusionPass.h).
struct OcclusionOptions {
    float darkness = 0.7f;
    float totalStrength = 0.38f;
    float strength = 0.3f;
    float offset = 0.002f;
    float falloff = 0.0f;
    float sampleRadius = 0.03f;
};

// Subsurface shading of the model (render/SubsurfacePass.h). Off, the
// pre-pass does not run and the model is lit as ModelShadingOptions say.
struct SubsurfaceOptions {
    bool useSss = true;
    float power = 4.0f;
    float scale = 9.0f;
    float distortion = 0.185f;
    float ambient = 2.0f;
    float shininess = 0.0f;
    reef::Color diffuse{0.85f, 0.63f, 0.51f};
    // Constant, linear and quadratic attenuation of the lights.
    float kC = 0.5f;
    float kL = 0.05f;
    float kQ = 0.0001f;
    float specScale = 0.0f;
};

// The glow round the model (render/BloomPass.h).
struct BloomOptions {
    bool viewBloom = false;
};

// The pre-pass images over the frame (render/DebugImagesPass.h).
struct DebugImageOptions {
    bool viewDepthTexture = false;
    bool viewNormalDepth = false;
};

// Which of the model's meshes the passes draw, and its debug overlays
// (render/ModelDebugView.h).
struct ModelViewOptions {
    bool viewModel = true;
    bool viewTentacles = true;
    // An arrow per triangle along its mean corner normal, normalsLength long.
    bool viewNormals = false;
    bool viewTriangles = false;
    float normalsLength = 10;
};

// The physics capsules of the tentacles (render/CapsulesPass.h).
struct CapsuleOptions {
    bool viewCapsules = false;
};

// The three lights (render/Lights.h): whether they orbit, and how bright and
// in what colour each shines on the model.
struct LightOptions {
    // Off, the lights stand where they are; on, they orbit on from there.
    bool orbit = true;
    // Multiplies the light's colour: 0 puts it out.
    std::array<float, 3> strengths{1.0f, 1.0f, 1.0f};
    std::array<reef::Color, 3> colors{reef::Color(0.3f, 0.7f, 0.2f), reef::Color(0.0f, 0.0f, 1.0f),
                                      reef::Color(0.0f, 1.0f, 1.0f)};
};

struct RenderOptions {
    ModelDetailOptions detail;
    ModelViewOptions view;
    BackgroundOptions background;
    ModelShadingOptions shading;
    OcclusionOptions occlusion;
    SubsurfaceOptions subsurface;
    BloomOptions bloom;
    DebugImageOptions debugImages;
    CapsuleOptions capsules;
    StillOptions still;
    LightOptions lights;
};

// Equal when every field is: what the undo history and the gallery compare.
inline bool operator==(const BackgroundOptions& a, const BackgroundOptions& b) {
    return a.viewTexture == b.viewTexture && a.showBall == b.showBall &&
           a.showLightMarkers == b.showLightMarkers && a.showFloor == b.showFloor;
}
inline bool operator==(const ModelShadingOptions& a, const ModelShadingOptions& b) {
    return a.textureAlpha == b.textureAlpha && a.bumpMapping == b.bumpMapping &&
           a.normalMapSelection == b.normalMapSelection;
}
inline bool operator==(const OcclusionOptions& a, const OcclusionOptions& b) {
    const auto fields = [](const OcclusionOptions& o) {
        return std::tie(o.darkness, o.totalStrength, o.strength, o.offset, o.falloff,
                        o.sampleRadius);
    };
    return fields(a) == fields(b);
}
inline bool operator==(const SubsurfaceOptions& a, const SubsurfaceOptions& b) {
    const auto fields = [](const SubsurfaceOptions& s) {
        return std::tie(s.useSss, s.power, s.scale, s.distortion, s.ambient, s.shininess, s.diffuse,
                        s.kC, s.kL, s.kQ, s.specScale);
    };
    return fields(a) == fields(b);
}
inline bool operator==(const ModelViewOptions& a, const ModelViewOptions& b) {
    return a.viewModel == b.viewModel && a.viewTentacles == b.viewTentacles &&
           a.viewNormals == b.viewNormals && a.viewTriangles == b.viewTriangles &&
           a.normalsLength == b.normalsLength;
}
inline bool operator==(const LightOptions& a, const LightOptions& b) {
    return a.orbit == b.orbit && a.strengths == b.strengths && a.colors == b.colors;
}
inline bool operator==(const RenderOptions& a, const RenderOptions& b) {
    return a.detail.tentacleDetail == b.detail.tentacleDetail && a.view == b.view &&
           a.background == b.background && a.shading == b.shading && a.occlusion == b.occlusion &&
           a.subsurface == b.subsurface && a.bloom.viewBloom == b.bloom.viewBloom &&
           a.debugImages.viewDepthTexture == b.debugImages.viewDepthTexture &&
           a.debugImages.viewNormalDepth == b.debugImages.viewNormalDepth &&
           a.capsules.viewCapsules == b.capsules.viewCapsules &&
           a.still.transparentBackground == b.still.transparentBackground && a.lights == b.lights;
}

}  // namespace thalorin::render
