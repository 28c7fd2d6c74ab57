/*
 * Reads, writes and limits the values of panel entries, and builds the main table. Each entry's
 * binding is a variant: keepsValue decides which kinds a preset or undo step holds, readValue and
 * storeValue move values between the bound field and a ParameterValue of the matching kind, and
 * limitedValue brings a value into the entry's range or rejects it. parameterTable binds every
 * entry by address into one look and one name list, so both must outlive the returned entries.
 */
#include "parameters/ParameterTable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace thalorin::parameters {

// A persistent entry counts only when it is bound to a shape field, bool, float, colour or choice;
// separators, readouts, actions and any other binding fall to the catch-all and keep nothing.
bool keepsValue(const ParameterEntry& entry) {
    if (!entry.persistent) {
        return false;
    }
    return std::visit(Overloaded{
                          [](const ShapeField&) { return true; },
                          [](bool*) { return true; },
                          [](float*) { return true; },
                          [](reef::Color*) { return true; },
                          [](const Choice&) { return true; },
                          [](const auto&) { return false; },
                      },
                      entry.binding);
}

// True only for shape fields, the bindings that carry the rebuild action.
bool isShape(const ParameterEntry& entry) {
    return std::holds_alternative<ShapeField>(entry.binding);
}

std::optional<ParameterValue> readValue(const ParameterEntry& entry) {
    // Entries that keep nothing read as none, even when their binding points to a value.
    if (!keepsValue(entry)) {
        return std::nullopt;
    }
    // A choice yields its selected index, not a name. A shape field's target is itself a variant
    // of pointers, read by the inner visit at whatever type it points to.
    return std::visit(
        Overloaded{
            [](const ShapeField& f) -> std::optional<ParameterValue> {
                return std::visit([](auto* target) { return ParameterValue(*target); }, f.target);
            },
            [](bool* p) -> std::optional<ParameterValue> { return *p; },
            [](float* p) -> std::optional<ParameterValue> { return *p; },
            [](reef::Color* p) -> std::optional<ParameterValue> { return *p; },
            [](const Choice& c) -> std::optional<ParameterValue> { return *c.selection; },
            [](const auto&) -> std::optional<ParameterValue> { return std::nullopt; },
        },
        entry.binding);
}

namespace {

// Stores only when the value holds exactly T, so a float value never reaches an int32_t target; on
// a mismatch the target is untouched and false comes back.
template <typename T>
bool storeInto(T* target, const ParameterValue& value) {
    if (const T* v = std::get_if<T>(&value)) {
        *target = *v;
        return true;
    }
    return false;
}

}  // namespace

// The persistent flag is not checked here, so any entry of a bound kind is written; separators,
// readouts and actions return false. No range is applied here; limitedValue does that.
bool storeValue(const ParameterEntry& entry, const ParameterValue& value) {
    return std::visit(Overloaded{
                          [&](const ShapeField& f) {
                              // A shape field stores through its target pointer at whatever type
                              // it holds, so the value must match that type exactly.
                              return std::visit(
                                  [&](auto* target) { return storeInto(target, value); }, f.target);
                          },
                          [&](bool* p) { return storeInto(p, value); },
                          [&](float* p) { return storeInto(p, value); },
                          [&](reef::Color* p) { return storeInto(p, value); },
                          [&](const Choice& c) { return storeInto(c.selection, value); },
                          [](const auto&) { return false; },
                      },
                      entry.binding);
}

std::optional<ParameterValue> limitedValue(const ParameterEntry& entry, ParameterValue value) {
    const std::optional<ParameterValue> current = readValue(entry);
    // Rejects the value when the entry keeps none or the value's kind differs from the one the
    // entry holds, so that the std::get below cannot throw.
    if (!current || current->index() != value.index()) {
        return std::nullopt;
    }
    // Clamps only to the ends the range sets: with {0.1, length, 5}, 0 becomes 0.1, and an open
    // max (none) leaves large values alone.
    const auto limit = [&](double number) {
        if (entry.range.min) {
            number = std::max(number, *entry.range.min);
        }
        if (entry.range.max) {
            number = std::min(number, *entry.range.max);
        }
        return number;
    };
    // A choice must name one of its choices: with three normal maps, 0 to 2 pass and 3 or -1 give
    // none. No range is applied to it.
    if (const Choice* choice = std::get_if<Choice>(&entry.binding)) {
        const int32_t i = std::get<int32_t>(value);
        if (i < 0 || size_t(i) >= choice->names->size()) {
            return std::nullopt;
        }
        return value;
    }
    // Bools pass through unchanged, and vectors and colours get no range.
    return std::visit(
        Overloaded{
            [](bool b) -> std::optional<ParameterValue> { return b; },
            [&](int32_t i) -> std::optional<ParameterValue> {
                // Clamped into int32_t before the cast, because converting an out-of-range double
                // to int32_t is undefined; for example, num waves at 25 against {0, 20} gives 20.
                return int32_t(std::clamp(limit(i), double(INT32_MIN), double(INT32_MAX)));
            },
            [&](float f) -> std::optional<ParameterValue> {
                // NaN and infinities are rejected, not clamped, because std::max and std::clamp
                // would hand NaN back.
                if (!std::isfinite(f)) {
                    return std::nullopt;
                }
                // Keeps the narrowing to float within float's finite range, whatever ends the
                // range has.
                return float(std::clamp(limit(f), double(-FLT_MAX), double(FLT_MAX)));
            },
            [](reef::Vec3f v) -> std::optional<ParameterValue> {
                // The vector is taken as a direction and normalised in double: (3, 0, 4) has
                // length 5 and becomes (0.6, 0, 0.8); a zero, NaN or infinite length gives none.
                const double x = v.x, y = v.y, z = v.z;
                const double length = std::sqrt(x * x + y * y + z * z);
                // The negated test also catches NaN, for which length > 0 is false.
                if (!(length > 0) || !std::isfinite(length)) {
                    return std::nullopt;
                }
                // Narrows to float only after dividing, so the result has length 1 within float
                // rounding.
                return reef::Vec3f(float(x / length), float(y / length), float(z / length));
            },
            [](reef::Color c) -> std::optional<ParameterValue> {
                // Checks and clamps r, g and b in turn through pointers into the copy c. A
                // non-finite channel rejects the whole colour: (1.5, NaN, 0) gives none, while
                // (1.5, 0.2, -1) gives (1, 0.2, 0).
                for (float* channel : {&c.r, &c.g, &c.b}) {
                    if (!std::isfinite(*channel)) {
                        return std::nullopt;
                    }
                    *channel = std::clamp(*channel, 0.0f, 1.0f);
                }
                return c;
            },
        },
        value);
}

// Entries point into look, and the normal-map choice holds &normalMapNames, so the caller keeps
// both alive as long as the table; LookTable keeps its names as a member for this.
std::vector<ParameterEntry> parameterTable(LookSettings& look,
                                           const std::vector<std::string>& normalMapNames,
                                           const PanelActions& actions) {
    // Short references into look, so every address taken below lands in the caller's look.
    render::RenderOptions& render = look.render;
    render::ModelShadingOptions& shading = render.shading;
    render::OcclusionOptions& occlusion = render.occlusion;
    render::SubsurfaceOptions& sss = render.subsurface;
    model::ShapeSettings& body = look.anemone.shape;
    model::TentacleSettings& tentacles = look.anemone.tentacles;
    const std::function<void()>& rebuild = actions.rebuild;
    // shape makes a kept, ungrouped entry whose ShapeField carries the rebuild action; ranged does
    // the same for other bindings, without it.
    const auto shape = [&rebuild](const char* label, ShapeField::Target target, const Range& range,
                                  const char* help) {
        return ParameterEntry{label, ShapeField{target, rebuild}, "", help, true, range};
    };
    const auto ranged = [](const char* label, Binding binding, const Range& range,
                           const char* help) {
        return ParameterEntry{label, std::move(binding), "", help, true, range};
    };
    // The largest lengths and factors a rebuild builds with, so that the range
    // tells them and a value typed past them is held by the panel.
    const double length = model::AnemoneModel::kMaxLength;
    const double factor = model::AnemoneModel::kMaxFactor;
    // none leaves a range end open, as for the segment counts, which have only a minimum of 1.
    const std::nullopt_t none = std::nullopt;
    // Separators bind std::monostate and have no label, so keepsValue and readValue skip them and
    // LookTable's find never returns one.
    const ParameterEntry separator{"", std::monostate{}, "", ""};
    // This order is the panel's and the order in which values are captured; FPS, Add color and
    // Remove color keep nothing.
    return {
        separator,
        {"FPS", Readout{actions.averageFps}, "",
         "Frames drawn a second, averaged over the last ones; it only shows."},
        separator,
        shape("r", &body.topRadius, {0, length, 5},
              "Radius of the top of the body, where the dome and the tentacles sit."),
        shape("R", &body.bottomRadius, {0.1, length, 5}, "Radius of the body at the sole."),
        shape("H", &body.bodyHeight, {0.1, length, 10},
              "Height of the body from the sole to the dome, along its spine when bent."),
        separator,
        shape("middle R", &body.middleRadius, {0.1, length, 5}, "Radius of the body at its waist."),
        shape("middle R H", &body.middleHeight, {0.0, 1.0, 0.1},
              "Height of the waist, as a share of H: 0 at the sole, 1 at the top."),
        shape("vertical scale", &body.capScale, {0.0, 1.0, 0.05},
              "Height of the dome on top: 2 times this times r (0: flat)."),
        separator,
        shape("Radial segments", &body.radialSegments, {1, none, 10},
              "Segments around the body; a tentacle gets 30 % of them, rounded down."),
        shape("Height segments", &body.heightSegments, {1, none, 10},
              "Rings along the body and along every tentacle, and rows of the dome and tips."),
        separator,
        shape("sole clamp", &body.soleClamp, {0.0, 1.0, 0.1},
              "How far up the body the waves of the sole reach, as a share of H."),
        shape("wave size", &body.waveSize, {0, factor, 0.02},
              "Depth of the waves round the sole, as a share of the radius there."),
        shape("num waves", &body.numWaves, {0, 20, 1}, "Number of waves round the sole."),
        separator,
        shape("Bend Angle", &body.bendAngle, {0.0, 180.0, 1.0},
              "How far the body bends over, in degrees (0: upright)."),
        {"Bend Axis", ShapeField{&body.bendAxis, rebuild}, "opened=1",
         "The axis the body bends about."},
        separator,
        shape("Hair in line", &tentacles.inLine, {0, none, 1},
              "Tentacles on the outer line of the dome; each line further in holds fewer."),
        shape("Number of lines", &tentacles.lines, {0, 20, 1},
              "Lines of tentacles on the dome, from its rim inwards."),
        shape("hair R", &tentacles.radius, {0.1, length, 0.5},
              "Radius of a tentacle and of the capsules its physics is made of."),
        shape("hair H", &tentacles.height, {0.1, length, 0.5},
              "Length of each of the five capsules a tentacle is made of."),
        {"hair cylindrical", ShapeField{&tentacles.cylindrical, rebuild}, "",
         "Tentacles as cylinders with a rounded tip, in place of tubes ending in a ball."},
        separator,
        ranged("texture alpha", &shading.textureAlpha, {0.01, 1.0, 0.05},
               "How strongly the noise texture mottles the colour (with use SSS off)."),
        {"view texture", &render.background.viewTexture, "",
         "Shows the noise texture behind the scene."},
        {"bump mapping", &shading.bumpMapping, "",
         "Roughens the surface with the normal map chosen below (with use SSS off)."},
        {"normal map", Choice{&normalMapNames, &shading.normalMapSelection}, "",
         "The normal map bump mapping uses."},
        separator,
        {"view depth texture", &render.debugImages.viewDepthTexture, "",
         "Shows the ambient-occlusion image in place of the scene."},
        {"view normal depth", &render.debugImages.viewNormalDepth, "",
         "Shows the normals and depths the ambient occlusion is worked out from."},
        ranged("SSAO darkness", &occlusion.darkness, {0.0, 1.0, 0.1},
               "How dark a fully occluded crease gets (0: no darkening)."),
        ranged("SSAO totStrength", &occlusion.totalStrength, {0.0, 1.0, 0.01},
               "Weight of the occlusion summed over the samples round a point."),
        ranged("SSAO strength", &occlusion.strength, {0.0, 1.0, 0.1},
               "Depth difference past which a nearer surface no longer occludes."),
        ranged("SSAO offset", &occlusion.offset, {0.0, 1.0, 0.001},
               "Depth difference below which a surface does not occlude: keeps it from shading "
               "itself."),
        ranged("SSAO falloff", &occlusion.falloff, {0.0, 1.0, 0.1},
               "Depth difference from which an occluder counts less and less."),
        ranged("SSAO rad", &occlusion.sampleRadius, {0.0, 1.0, 0.01},
               "How far round a point the occlusion samples reach; nearer surfaces reach wider."),
        separator,
        {"use SSS", &sss.useSss, "",
         "Shades the anemone as translucent; off, as an opaque surface with texture and bumps."},
        ranged("Power", &sss.power, {0.0, none, 1.0},
               "How tightly the light shining through gathers round the direction of the light."),
        ranged("Scale", &sss.scale, {0.0, none, 1.0}, "Strength of the light shining through."),
        ranged("Disortion", &sss.distortion, {0.0, 1.0, 0.005},
               "How far the surface bends the light shining through it."),
        ranged("Ambient", &sss.ambient, {0.0, none, 0.5},
               "Light scattered inside the body that reaches every point; creases get less."),
        ranged("Shininess", &sss.shininess, {0.0, none, 10.0},
               "Sharpness of the highlights: higher makes them smaller."),
        {"Diffuse", &sss.diffuse, "", "Colour the gradient is multiplied by when translucent."},
        ranged("KC", &sss.kC, {0.0, 1.0, 0.1},
               "Constant part of the lights' fall-off, 1 / (KC + KL d + KQ d^2) at distance d."),
        ranged("KL", &sss.kL, {0.0, 1.0, 0.05},
               "Part of the lights' fall-off that grows with the distance d."),
        ranged("KQ", &sss.kQ, {0.0, 1.0, 0.0001},
               "Part of the lights' fall-off that grows with the square of the distance."),
        ranged("Spec scale", &sss.specScale, {0.0, 30.0, 0.1},
               "Strength of the highlights when translucent (0: none)."),
        separator,
        {"view triangles", &render.view.viewTriangles, "", "Draws the edges of the triangles."},
        {"view normals", &render.view.viewNormals, "",
         "Draws the normal of every triangle as an arrow."},
        {"view model", &render.view.viewModel, "",
         "Draws the body; off, it is left out of the frame."},
        {"view hair", &render.view.viewTentacles, "",
         "Draws the tentacles; off, they are left out of the frame."},
        {"view capsules", &render.capsules.viewCapsules, "",
         "Draws the capsules the tentacles' physics is made of."},
        {"view bloom", &render.bloom.viewBloom, "",
         "Makes the anemone glow: it is blurred over itself."},
        {"animation", &look.animation, "",
         "Moves the tentacles in the current and steps the physics; off, all holds still."},
        ranged("normals lengths", &render.view.normalsLength, {1, none, 2},
               "Length of the arrows view normals draws."),
        separator,
        {"Add color", Action{actions.addColor}, "",
         "Adds a colour stop between the last two, halfway and in their mean colour."},
        {"Remove color", Action{actions.removeColor}, "",
         "Removes the last colour stop; two always stay."},
    };
}

}  // namespace thalorin::parameters
