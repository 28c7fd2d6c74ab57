// The parameter set and the colour-gradient editor against a recording
// tweak-bar library (the panel needs a window, hence a display).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "framework/app/GlWindowBackEnd.h"
#include "framework/app/Window.h"
#include "panel/ColorGradientEditor.h"
#include "panel/ExploreEntries.h"
#include "panel/ModelAccessors.h"
#include "panel/ParameterSet.h"
#include "parameters/ParameterTable.h"
#include "tests/support/LookValues.h"
#include "tests/support/RecordingTweakBar.h"

namespace {

using thalorin::model::AnemoneModel;
using thalorin::panel::ColorGradientEditor;
using thalorin::test::lookValue;
using thalorin::test::setLookValue;
using Calls = std::vector<std::string>;

class ParameterSetTest : public ::testing::Test {
protected:
    // Order matters here: the panel takes the window, the model is built from the settings before
    // any test reads its mesh, and the editor binds to the same gradient the settings hold. The
    // log is cleared last, so calls made while the panel and editor were built never show in a
    // test's log.
    void SetUp() override {
        reef::app::WindowFormat format;
        format.setSize({875, 700});
        window_ = std::make_shared<reef::app::Window>(
            nullptr, format, std::make_shared<reef::app::GlWindowBackEnd>(0));
        // The panel's name "Thalorin" is the first part of every `Thalorin`/`entry` path in the
        // TwDefine calls the tests expect.
        panel_ = std::make_unique<reef::params::CallbackMenu>(
            window_, "Thalorin", reef::Vec2i(200, 650), reef::ColorA(0.3f, 0.3f, 0.3f, 0.4f));
        model_.rebuild(settings_.anemone);
        editor_ = std::make_unique<ColorGradientEditor>(*panel_, settings_.anemone.gradient);
        recording::clear();
    }

    // The callbacks capture `this` and reach `set_` only when they run, so "Add color" and "Remove
    // color" work only after buildPanel has made the set. The frame rate is fixed at 42, and the
    // rebuild action is the same one the shape setters use.
    std::vector<thalorin::parameters::ParameterEntry> table() {
        thalorin::parameters::PanelActions actions;
        actions.averageFps = [] { return 42.0f; };
        actions.addColor = [this] { set_->addColor(); };
        actions.removeColor = [this] { set_->removeColor(); };
        actions.rebuild = rebuild();
        return thalorin::parameters::parameterTable(settings_, normalMapNames_, actions);
    }

    // What a shape field's setter runs after storing.
    std::function<void()> rebuild() {
        // Every setter that gets this closure rebuilds the whole model from the current anemone
        // settings. The closure holds `this`, so the fixture must outlive every entry that keeps
        // it.
        return [this] { model_.rebuild(settings_.anemone); };
    }

    // Tests that skip this call drive addGeometryParam, addEntry or the editor alone, so their log
    // holds just those entries.
    void buildPanel() {
        set_ = std::make_unique<thalorin::panel::ParameterSet>(*panel_, model_, settings_,
                                                               normalMapNames_, table());
    }

    // The entry calls only, without the window-context selections and
    // without the help lines (HelpLines checks those).
    static Calls entries() {
        // After other options with the blank before it, alone without.
        static const std::regex afterOptions("([^ ,]) help=(\"[^\"]*\"|'[^']*')");
        // The first pattern keeps the character before the blank through `$1`. For example,
        // "...step=5 help=\"x\")" becomes "...step=5)". When help comes right after ", ", the
        // first pattern cannot match because the character before the blank is a comma. The second
        // pattern then strips only the option, so "TwAddVarCB(FPS, 12, help='x')" becomes
        // "TwAddVarCB(FPS, 12, )", matching the separators' form.
        static const std::regex alone("help=(\"[^\"]*\"|'[^']*')");
        Calls result;
        for (const std::string& call : recording::log().calls) {
            // `rfind` with position 0 tests for a prefix, so every window selection is dropped
            // wherever it falls in the log.
            if (call.rfind("TwSetCurrentWindow", 0) != 0) {
                result.push_back(
                    std::regex_replace(std::regex_replace(call, afterOptions, "$1"), alone, ""));
            }
        }
        return result;
    }

    // The last accessor entry added, as its setter and getter.
    template <typename T>
    static void set(const T& value) {
        // The value reaches the setter by address, the way a tweak-bar setter callback receives
        // it, so T must be the exact type the last entry was added with. Any entry added after the
        // one under test takes over lastSetter and lastClientData.
        recording::log().lastSetter(&value, recording::log().lastClientData);
    }

    std::shared_ptr<reef::app::Window> window_;
    std::unique_ptr<reef::params::CallbackMenu> panel_;
    AnemoneModel model_;
    thalorin::parameters::LookSettings settings_;
    // The reference binds into `settings_`, so it must stay declared after that member to bind to
    // a built object.
    thalorin::render::RenderOptions& render_ = settings_.render;
    // These three names become the enum values 0, 1 and 2 of the normal-map entry, as the expected
    // TwDefineEnum call shows.
    std::vector<std::string> normalMapNames_{"cells", "ridges", "scales"};
    // This editor is separate from the one inside `set_`, yet both edit the same gradient in
    // `settings_`.
    std::unique_ptr<ColorGradientEditor> editor_;
    std::unique_ptr<thalorin::panel::ParameterSet> set_;
};

// The expected list holds the panel's full order after help text is removed. Each enum type is
// defined just before the entry that uses it, and the six colour pairs follow the strip.
TEST_F(ParameterSetTest, EntriesTopToBottom) {
    buildPanel();
    const Calls expected = {
        "TwAddSeparator(, )",
        "TwAddVarCB(FPS, 12, )",
        "TwAddSeparator(, )",
        "TwAddVarCB(r, 12, min=0 max=100000 step=5)",
        "TwAddVarCB(R, 12, min=0.1 max=100000 step=5)",
        "TwAddVarCB(H, 12, min=0.1 max=100000 step=10)",
        "TwAddSeparator(, )",
        "TwAddVarCB(middle R, 12, min=0.1 max=100000 step=5)",
        "TwAddVarCB(middle R H, 12, min=0 max=1 step=0.1)",
        "TwAddVarCB(vertical scale, 12, min=0 max=1 step=0.05)",
        "TwAddSeparator(, )",
        "TwAddVarCB(Radial segments, 10, min=1 step=10)",
        "TwAddVarCB(Height segments, 10, min=1 step=10)",
        "TwAddSeparator(, )",
        "TwAddVarCB(sole clamp, 12, min=0 max=1 step=0.1)",
        "TwAddVarCB(wave size, 12, min=0 max=100 step=0.02)",
        "TwAddVarCB(num waves, 10, min=0 max=20 step=1)",
        "TwAddSeparator(, )",
        "TwAddVarCB(Bend Angle, 12, min=0 max=180 step=1)",
        "TwAddVarCB(Bend Axis, 21, opened=1)",
        "TwAddSeparator(, )",
        "TwAddVarCB(Hair in line, 10, min=0 step=1)",
        "TwAddVarCB(Number of lines, 10, min=0 max=20 step=1)",
        "TwAddVarCB(hair R, 12, min=0.1 max=100000 step=0.5)",
        "TwAddVarCB(hair H, 12, min=0.1 max=100000 step=0.5)",
        "TwAddVarCB(hair cylindrical, 1, )",
        "TwAddSeparator(, )",
        "TwAddVarRW(texture alpha, 12, min=0.01 max=1 step=0.05)",
        "TwAddVarRW(view texture, 1, )",
        "TwAddVarRW(bump mapping, 1, )",
        "TwDefineEnum(normal mapEnumType, 0=cells, 1=ridges, 2=scales)",
        "TwAddVarRW(normal map, 100, )",
        "TwAddSeparator(, )",
        "TwAddVarRW(view depth texture, 1, )",
        "TwAddVarRW(view normal depth, 1, )",
        "TwAddVarRW(SSAO darkness, 12, min=0 max=1 step=0.1)",
        "TwAddVarRW(SSAO totStrength, 12, min=0 max=1 step=0.01)",
        "TwAddVarRW(SSAO strength, 12, min=0 max=1 step=0.1)",
        "TwAddVarRW(SSAO offset, 12, min=0 max=1 step=0.001)",
        "TwAddVarRW(SSAO falloff, 12, min=0 max=1 step=0.1)",
        "TwAddVarRW(SSAO rad, 12, min=0 max=1 step=0.01)",
        "TwAddSeparator(, )",
        "TwAddVarRW(use SSS, 1, )",
        "TwAddVarRW(Power, 12, min=0 step=1)",
        "TwAddVarRW(Scale, 12, min=0 step=1)",
        "TwAddVarRW(Disortion, 12, min=0 max=1 step=0.005)",
        "TwAddVarRW(Ambient, 12, min=0 step=0.5)",
        "TwAddVarRW(Shininess, 12, min=0 step=10)",
        "TwAddVarRW(Diffuse, 15, )",
        "TwAddVarRW(KC, 12, min=0 max=1 step=0.1)",
        "TwAddVarRW(KL, 12, min=0 max=1 step=0.05)",
        "TwAddVarRW(KQ, 12, min=0 max=1 step=0.0001)",
        "TwAddVarRW(Spec scale, 12, min=0 max=30 step=0.1)",
        "TwAddSeparator(, )",
        "TwAddVarRW(view triangles, 1, )",
        "TwAddVarRW(view normals, 1, )",
        "TwAddVarRW(view model, 1, )",
        "TwAddVarRW(view hair, 1, )",
        "TwAddVarRW(view capsules, 1, )",
        "TwAddVarRW(view bloom, 1, )",
        "TwAddVarRW(animation, 1, )",
        "TwAddVarRW(normals lengths, 12, min=1 step=2)",
        "TwAddSeparator(, )",
        "TwAddButton(Add color, )",
        "TwAddButton(Remove color, )",
        "TwAddColorStrip(gradient, )",
        "TwAddVarRW(Color0, 15, )",
        "TwAddVarRW(Color0 starts at, 12, min=0 max=1.0 step=0.05)",
        "TwAddVarRW(Color1, 15, )",
        "TwAddVarRW(Color1 starts at, 12, min=0 max=1.0 step=0.05)",
        "TwAddVarRW(Color2, 15, )",
        "TwAddVarRW(Color2 starts at, 12, min=0 max=1.0 step=0.05)",
        "TwAddVarRW(Color3, 15, )",
        "TwAddVarRW(Color3 starts at, 12, min=0 max=1.0 step=0.05)",
        "TwAddVarRW(Color4, 15, )",
        "TwAddVarRW(Color4 starts at, 12, min=0 max=1.0 step=0.05)",
        "TwAddVarRW(Color5, 15, )",
        "TwAddVarRW(Color5 starts at, 12, min=0 max=1.0 step=0.05)",
    };
    EXPECT_EQ(entries(), expected);
    // The counts are taken over the expected list itself, not the log, so an edit to the list that
    // drops or adds a separator or button fails here as well.
    const auto count = [&](const std::string& prefix) {
        return std::count_if(expected.begin(), expected.end(),
                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("TwAddSeparator"), 12);
    EXPECT_EQ(count("TwAddButton"), 2);
}

// The shape is changed directly, without telling the model, and then the setter stores the
// unchanged radius. The vertex count can only move if that setter still rebuilt the model.
TEST_F(ParameterSetTest, GeometrySettersStoreAndRebuildEvenWithTheSameValue) {
    // A change made behind the model's back shows only after a rebuild.
    const size_t before = model_.bodyMesh().positions().size();
    thalorin::panel::addGeometryParam(*panel_, "R", &settings_.anemone.shape.bottomRadius,
                                      rebuild(), "");
    settings_.anemone.shape.radialSegments = 60;
    set(settings_.anemone.shape.bottomRadius);  // the value it already holds
    EXPECT_NE(model_.bodyMesh().positions().size(), before);
    // 100 is the default bottom radius, the value the setter was given back.
    EXPECT_EQ(settings_.anemone.shape.bottomRadius, 100.0f);
}

// Each pass bumps the radial segment count behind the model's back. A rebuild therefore moves the
// sole centre to index radialSegments + 1 of the new count, and the model shows that only if the
// toggle triggered a rebuild.
TEST_F(ParameterSetTest, CylindricalTentaclesToggledTwiceRebuildFourTimes) {
    thalorin::panel::addGeometryParam(*panel_, "hair cylindrical",
                                      &settings_.anemone.tentacles.cylindrical, rebuild(), "");
    int rebuilds = 0;
    for (bool value : {true, false, true, false}) {
        settings_.anemone.shape.radialSegments += 1;  // observable only through a rebuild
        // For example, if the count becomes 61, the centre sits at index 62 only in a mesh rebuilt
        // with 61 segments.
        const size_t expected = size_t(settings_.anemone.shape.radialSegments + 1);
        set(value);
        EXPECT_EQ(settings_.anemone.tentacles.cylindrical, value);
        // Ring 0 is the first radialSegments + 1 vertices; the sole centre follows.
        if (model_.bodyMesh().positions().size() > expected &&
            model_.bodyMesh().positions()[expected] == reef::Vec3f(0, 0, 0)) {
            ++rebuilds;
        }
    }
    // Four means every one of the four stores rebuilt, with no rebuilds lost on alternate toggles.
    EXPECT_EQ(rebuilds, 4);
}

// The axis (0, 3, 4) has length 5; the stored value keeps that length as given.
TEST_F(ParameterSetTest, BendAxisIsStoredAsDeliveredWithoutNormalising) {
    thalorin::panel::addGeometryParam(*panel_, "Bend Axis", &settings_.anemone.shape.bendAxis,
                                      rebuild(), "opened=1");
    set(reef::Vec3f(0, 3, 4));
    EXPECT_EQ(settings_.anemone.shape.bendAxis, reef::Vec3f(0, 3, 4));
}

// The FPS readout entry takes no value: the setter call stores nothing, and each getter call
// evaluates the closure anew. That is why the shown value follows `fps` from 0 to 59.5 without
// another set.
TEST_F(ParameterSetTest, FpsShowsTheMeasuredRateAndIgnoresEdits) {
    float fps = 0.0f;
    thalorin::panel::addEntry(*panel_,
                              {"FPS", thalorin::parameters::Readout{[&] { return fps; }}, "", ""});
    set(1000.0f);
    float shown = -1.0f;
    recording::log().lastGetter(&shown, recording::log().lastClientData);
    EXPECT_EQ(shown, 0.0f);
    fps = 59.5f;
    recording::log().lastGetter(&shown, recording::log().lastClientData);
    EXPECT_EQ(shown, 59.5f);
}

// Starting from six stops, a new stop is inserted before the last, at the mean start (0.88 + 1) /
// 2 = 0.94 and in the mean colour. For red that is (247 + 255) / 2 / 255 = 251 / 255.
TEST_F(ParameterSetTest, AddAndRemoveColorRebindAndKeepAtLeastTwoStops) {
    editor_->addColor();
    ASSERT_EQ(settings_.anemone.gradient.colors.size(), 7u);
    // Between the last two stops, pink (247, 204, 222) at 0.88 and white at 1,
    // in their mean colour; the white stop stays last.
    EXPECT_FLOAT_EQ(settings_.anemone.gradient.starts[5], 0.94f);
    EXPECT_FLOAT_EQ(settings_.anemone.gradient.colors[5].r, (247 + 255) / 2.0f / 255);
    EXPECT_FLOAT_EQ(settings_.anemone.gradient.colors[5].g, (204 + 255) / 2.0f / 255);
    EXPECT_FLOAT_EQ(settings_.anemone.gradient.colors[5].b, (222 + 255) / 2.0f / 255);
    EXPECT_EQ(settings_.anemone.gradient.colors[6], reef::Color(1, 1, 1));
    EXPECT_EQ(settings_.anemone.gradient.starts[6], 1.0f);
    EXPECT_EQ(settings_.anemone.gradient.starts[4], 0.88f);
    Calls calls = entries();
    // Six pairs removed (colour first), then seven pairs added.
    ASSERT_EQ(calls.size(), 12u + 14u);
    EXPECT_EQ(calls[0], "TwRemoveVar(Color0)");
    EXPECT_EQ(calls[1], "TwRemoveVar(Color0 starts at)");
    EXPECT_EQ(calls[11], "TwRemoveVar(Color5 starts at)");
    EXPECT_EQ(calls[12], "TwAddVarRW(Color0, 15, )");
    // The seventh pair begins at index 12 + 2 × 6 = 24.
    EXPECT_EQ(calls[24], "TwAddVarRW(Color6, 15, )");
    EXPECT_EQ(calls[25], "TwAddVarRW(Color6 starts at, 12, min=0 max=1.0 step=0.05)");

    recording::clear();
    // Removing drops only the last stop's pair, with no re-adding of the rest.
    editor_->removeColor();
    EXPECT_EQ(settings_.anemone.gradient.colors.size(), 6u);
    EXPECT_EQ(entries(), (Calls{"TwRemoveVar(Color6)", "TwRemoveVar(Color6 starts at)"}));

    // Four more presses take the gradient from 6 stops to 2, the smallest it keeps.
    for (int press = 0; press < 4; ++press) {
        editor_->removeColor();
    }
    EXPECT_EQ(settings_.anemone.gradient.colors.size(), 2u);
    EXPECT_EQ(settings_.anemone.gradient.starts.size(), 2u);
    recording::clear();
    editor_->removeColor();  // a fifth press changes nothing
    EXPECT_EQ(settings_.anemone.gradient.colors.size(), 2u);
    EXPECT_TRUE(entries().empty());
}

// "Add color" stops at the most stops a preset holds, so that every gradient
// the panel makes is saved and read back.
TEST_F(ParameterSetTest, AddColorStopsWhereAPresetDoes) {
    // Stops are added through the set until the preset limit is reached. Then both the set and the
    // bare editor refuse the next one, return false, and leave the panel untouched.
    buildPanel();
    while (settings_.anemone.gradient.colors.size() < thalorin::parameters::kMaxGradientStops) {
        ASSERT_TRUE(set_->addColor());
    }
    recording::clear();
    EXPECT_FALSE(set_->addColor());
    EXPECT_EQ(settings_.anemone.gradient.colors.size(), thalorin::parameters::kMaxGradientStops);
    EXPECT_EQ(settings_.anemone.gradient.starts.size(), thalorin::parameters::kMaxGradientStops);
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(editor_->addColor());
    EXPECT_EQ(settings_.anemone.gradient.colors.size(), thalorin::parameters::kMaxGradientStops);
}

// A value of the same type as `value` that differs from it.
thalorin::parameters::ParameterValue changed(const thalorin::parameters::ParameterValue& value) {
    // Each alternative gets a change that keeps its type. A bool is negated. A Vec3f rotates with
    // 1 added, so (1, 2, 3) becomes (2, 3, 2). A Color rotates with 0.5 added to red. Any other
    // value gets 1 added and is cast back to its own type.
    return std::visit(
        [](auto v) -> thalorin::parameters::ParameterValue {
            using T = decltype(v);
            if constexpr (std::is_same_v<T, bool>) {
                return !v;
            } else if constexpr (std::is_same_v<T, reef::Vec3f>) {
                return reef::Vec3f(v.y, v.z, v.x + 1);
            } else if constexpr (std::is_same_v<T, reef::Color>) {
                return reef::Color(v.g, v.b, v.r + 0.5f);
            } else {
                return T(v + 1);
            }
        },
        value);
}

// Every entry with a readable value is changed through storeValue, and a stop is added. One apply
// of the starting look must then undo all of that.
TEST_F(ParameterSetTest, ApplyRestoresEveryValueExactly) {
    buildPanel();
    const thalorin::parameters::LookSettings start = set_->look();
    EXPECT_EQ(start.anemone.gradient.colors.size(), 6u);

    std::vector<std::string> shown;
    for (const thalorin::parameters::ParameterEntry* entry : set_->entries()) {
        // Entries with no readable value, such as separators and buttons, give an empty optional
        // and are skipped.
        if (auto value = thalorin::parameters::readValue(*entry)) {
            ASSERT_TRUE(thalorin::parameters::storeValue(*entry, changed(*value))) << entry->label;
            shown.push_back(entry->label);
        }
    }
    // The extra stop means apply must also shrink the gradient back from 7 stops to 6, not just
    // copy values.
    set_->addColor();
    const thalorin::parameters::LookSettings edited = set_->look();
    ASSERT_FALSE(shown.empty());
    for (const std::string& label : shown) {
        EXPECT_NE(lookValue(edited, label), lookValue(start, label)) << label;
    }

    // apply returns whether anything changed, so a second apply of the same look returns false.
    EXPECT_TRUE(set_->apply(start));
    EXPECT_EQ(set_->look(), start);
    EXPECT_EQ(settings_.anemone.gradient.colors.size(), 6u);
    EXPECT_FALSE(set_->apply(start)) << "nothing left to change";
}

// Four shape values change in a copy of the look, yet applying it rebuilds the model just once.
TEST_F(ParameterSetTest, ApplyRebuildsOnceHoweverManyShapeValuesChange) {
    buildPanel();
    thalorin::parameters::LookSettings look = set_->look();
    for (const char* label : {"R", "H", "num waves", "Bend Axis"}) {
        ASSERT_TRUE(setLookValue(look, label, changed(lookValue(look, label)))) << label;
    }
    const uint64_t before = model_.rebuildCount();
    set_->apply(look);
    EXPECT_EQ(model_.rebuildCount(), before + 1);
    // numWaves went through `changed`, which adds 1, so its default of 10 becomes 11.
    EXPECT_EQ(settings_.anemone.shape.numWaves, 11);

    // Shading values alone rebuild nothing.
    for (const char* label : {"SSAO rad", "use SSS"}) {
        ASSERT_TRUE(setLookValue(look, label, changed(lookValue(look, label)))) << label;
    }
    set_->apply(look);
    EXPECT_EQ(model_.rebuildCount(), before + 1);
    // `changed` negates the flag, so false here shows it was applied from a default of true. The
    // rebuild count above shows shading values never trigger a rebuild.
    EXPECT_FALSE(render_.subsurface.useSss);
}

// A one-stop gradient is refused and the six stops stay. With every other value equal, the false
// return shows nothing at all was applied.
TEST_F(ParameterSetTest, ApplyKeepsTheGradientWhenALookHoldsTooFewStops) {
    buildPanel();
    thalorin::parameters::LookSettings look = set_->look();
    look.anemone.gradient.colors = {reef::Color(1, 0, 0)};
    look.anemone.gradient.starts = {0.0f};
    EXPECT_FALSE(set_->apply(look));
    EXPECT_EQ(settings_.anemone.gradient.colors.size(), 6u);
}

// Entries added after the stops are removed before the stops are rebound and added again after
// them, so they stay below the gradient.
TEST_F(ParameterSetTest, TrailingEntriesStayBelowTheGradientStops) {
    buildPanel();
    bool pressed = false;
    set_->addTrailingEntries(
        {{"Load", thalorin::parameters::Action{[&] { pressed = true; }}, "group=G", "Loads."}});
    recording::clear();
    set_->addColor();
    const Calls calls = entries();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "TwRemoveVar(Load)");
    EXPECT_EQ(calls[calls.size() - 2], "TwAddVarRW(Color6 starts at, 12, min=0 max=1.0 step=0.05)");
    // The group option survives while the help text is stripped by entries(), and the button is
    // re-added last.
    EXPECT_EQ(calls.back(), "TwAddButton(Load, group=G)");
    // The re-added button is the last entry, so lastButton and lastClientData reach its action.
    recording::log().lastButton(recording::log().lastClientData);
    EXPECT_TRUE(pressed);
}

// Each start is compared only with the stop directly above it, and equal starts pass. In "the last
// below all", 0.2 is flagged against Color2 (0.70), not against Color1's 0.3. In the third case, 1
// after 0.4 is fine. Starts are shown with two decimals, and several faults are joined by "; ".
TEST(ColorGradientOrder, StopsStartingBeforeTheStopAboveAreOutOfOrder) {
    const struct {
        const char* name;
        std::vector<float> starts;
        std::vector<size_t> out;
        const char* warning;
    } cases[] = {
        {"the defaults", {0, 0.35f, 0.63f, 0.78f, 0.88f, 1}, {}, ""},
        {"equal starts: a hard edge", {0, 0.5f, 0.5f, 1}, {}, ""},
        {"one stop dragged below the one above",
         {0, 0.6f, 0.4f, 1},
         {2},
         "Out of order: Color2 starts at 0.40, before Color1 (0.60)"},
        {"reversed",
         {1, 0.5f, 0},
         {1, 2},
         "Out of order: Color1 starts at 0.50, before Color0 (1.00); "
         "Color2 starts at 0.00, before Color1 (0.50)"},
        {"the last below all",
         {0, 0.3f, 0.7f, 0.2f},
         {3},
         "Out of order: Color3 starts at 0.20, before Color2 (0.70)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColorGradientEditor::stopsOutOfOrder(c.starts), c.out);
        EXPECT_EQ(ColorGradientEditor::orderWarning(c.starts), c.warning);
    }
}

// The strip reads the gradient the model is shaded with, sample by sample at
// the middle of its columns; stops out of order are marked on their entry and
// under the strip, and the marks go when the order is back.
TEST_F(ParameterSetTest, TheStripShowsTheGradientAndTheOrderIsMarked) {
    buildPanel();
    // The set's strip and this editor's read the same model.
    recording::clear();
    // The client data is read right after addStrip, because any later entry overwrites
    // lastClientData.
    editor_->addStrip();
    const auto strip = recording::log().lastStrip;
    void* stripData = recording::log().lastClientData;
    ASSERT_NE(strip, nullptr);
    // These stops are set after the strip was added, so the strip must read the live gradient each
    // time it is called.
    settings_.anemone.gradient.colors = {reef::Color(0, 0, 0), reef::Color(1, 0.5f, 0),
                                         reef::Color(0, 0, 1)};
    settings_.anemone.gradient.starts = {0, 0.5f, 1};
    float rgb[3 * 4];
    // With 4 columns, samples fall at (i + 0.5) / 4. The sample at 1/8 is a quarter of the way
    // from black to orange: (0.25, 0.125, 0). The sample at 5/8 is a quarter of the way from
    // orange to blue: (0.75, 0.375, 0.25).
    strip(rgb, 4, stripData);
    // Samples at 1/8, 3/8, 5/8 and 7/8: a quarter and three quarters along
    // each pair.
    const float expected[3 * 4] = {0.25f, 0.125f, 0,     0.75f, 0.375f, 0,
                                   0.75f, 0.375f, 0.25f, 0.25f, 0.125f, 0.75f};
    for (int i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(rgb[i], expected[i]) << "sample " << i / 3 << " channel " << i % 3;
    }

    recording::clear();
    settings_.anemone.gradient.starts = {0, 0.7f, 0.4f};
    // A stop out of order gets a warning on its own "starts at" entry, without the "Out of order:"
    // prefix, and on the strip.
    set_->markStopOrder();
    EXPECT_EQ(entries(),
              (Calls{"TwDefine(`Thalorin`/`Color2 starts at` warning=\"starts at 0.40, before "
                     "Color1 (0.70)\")",
                     "TwDefine(`Thalorin`/`gradient` warning=\"Out of order: Color2 starts at "
                     "0.40, before Color1 (0.70)\")"}));
    recording::clear();
    // A second mark with the same order sends no calls, so warnings are redefined only when they
    // change.
    set_->markStopOrder();
    EXPECT_TRUE(entries().empty()) << "nothing changed";
    settings_.anemone.gradient.starts = {0, 0.3f, 0.4f};
    // Once the order is back, both warnings are cleared with empty strings.
    set_->markStopOrder();
    EXPECT_EQ(entries(), (Calls{"TwDefine(`Thalorin`/`Color2 starts at` warning=\"\")",
                                "TwDefine(`Thalorin`/`gradient` warning=\"\")"}));
}

// A typed number is quoted as typed, and whole numbers are given in full.
TEST_F(ParameterSetTest, NoteFrameQuotesTypedNumbersAsTyped) {
    buildPanel();
    recording::clear();
    // Each held record gives the label, the typed number, the value it was held to, and the text
    // as typed. The typed text is quoted, so 4294967303 and 1e39 appear as typed rather than in
    // floating-point form.
    recording::log().heldValues = {{"num waves", 4294967303.0, 20, "4294967303"},
                                   {"seed", 4294967303.0, 2147483647, "4294967303"},
                                   {"r", 1e39, 100000, "1e39"}};
    EXPECT_EQ(set_->noteFrame(true),
              (std::vector<std::string>{"Held within the panel's limits: num waves 4294967303 to "
                                        "20, seed 4294967303 to 2147483647, r 1e39 to 100000"}));
}

// Numbers the panel held to an entry's bounds come back as one notice line;
// a rebuild to many tentacles adds one about slow frames; the counts' max is
// what the model can build, set once no widget is held.
TEST_F(ParameterSetTest, NoteFrameTellsWhatWasHeldAndSetsTheCountsMax) {
    buildPanel();
    recording::clear();
    // With no typed text, 2000 is written in full. A NaN has no number to quote, so "r" is
    // reported only as held at 100000.
    recording::log().heldValues = {{"Hair in line", 2000, 389, ""}, {"r", NAN, 100000, ""}};
    const std::vector<std::string> held = set_->noteFrame(true);
    EXPECT_EQ(held, (std::vector<std::string>{
                        "Held within the panel's limits: Hair in line 2000 to 389, r at 100000"}));
    // Held, the widget keeps the counts' max as it was.
    for (const std::string& call : entries()) {
        EXPECT_EQ(call.find("max="), std::string::npos) << call;
    }
    // With false, nothing was held, so no note is returned, and each count's max is defined once
    // from countMax.
    EXPECT_TRUE(set_->noteFrame(false).empty());
    const Calls calls = entries();
    for (const char* count :
         {"Radial segments", "Height segments", "Hair in line", "Number of lines"}) {
        SCOPED_TRACE(count);
        const thalorin::parameters::ParameterEntry* entry = set_->find(count);
        ASSERT_NE(entry, nullptr);
        // countMax gives the bound each count entry is defined with; "Number of lines" keeps its
        // own table max of 20.
        const std::optional<int32_t> max = set_->countMax(*entry);
        ASSERT_TRUE(max);
        const std::string define =
            "TwDefine(`Thalorin`/`" + std::string(count) + "` max=" + std::to_string(*max) + ")";
        EXPECT_EQ(std::count(calls.begin(), calls.end(), define), 1);
    }
    // "Number of lines" keeps its own max of 20, below what the model could build.
    EXPECT_EQ(set_->countMax(*set_->find("Number of lines")), 20);
    recording::clear();
    // Without a rebuild in between, a second call defines nothing again.
    EXPECT_TRUE(set_->noteFrame(false).empty());
    EXPECT_TRUE(entries().empty()) << "nothing rebuilt, nothing to set";

    // 20 + 14 + 10 + 8 tentacles a line at the defaults; 200 a line on 4
    // lines make 200 + 134 + 100 + 80 = 514, past 400.
    settings_.anemone.tentacles.contacts = false;
    settings_.anemone.tentacles.inLine = 200;
    model_.rebuild(settings_.anemone);
    ASSERT_EQ(model_.tentacleChains().size(), 514u);
    // Past 400 tentacles, the slow-frame note names the count.
    EXPECT_EQ(set_->noteFrame(false),
              (std::vector<std::string>{"Slow frames: 514 tentacles; past 400 each frame takes "
                                        "several times as long as at the defaults' 52"}));
    // The same count after another rebuild is not reported twice.
    model_.rebuild(settings_.anemone);
    EXPECT_TRUE(set_->noteFrame(false).empty()) << "told once for the same count";
}

}  // namespace

namespace {

// A seed typed into "seed" applies its look at once, in one rebuild; "Random
// look" shows the seed it drew and gives exactly that seed's look; a group
// not varied keeps its values; the group's own entries are no kept values.
TEST_F(ParameterSetTest, ExploreAppliesTheLookOfTheSeedShown) {
    // The Explore entries start with the seed, in group Explore, bounded from 0 to 2147483647.
    buildPanel();
    thalorin::panel::ExploreEntries explore(*set_);
    recording::clear();
    explore.addPanelEntries();
    EXPECT_EQ(entries().front(), "TwAddVarCB(seed, 10, group=Explore min=0 max=2147483647 step=1)");
    const thalorin::parameters::WholeNumber* seedEntry = nullptr;
    for (const thalorin::parameters::ParameterEntry* entry : set_->entries()) {
        if (entry->label == "seed") {
            // The seed's binding is fetched as a WholeNumber so the test can drive its setter
            // directly, as the panel would.
            seedEntry = std::get_if<thalorin::parameters::WholeNumber>(&entry->binding);
        }
    }
    ASSERT_NE(seedEntry, nullptr);

    const thalorin::parameters::LookSettings start = set_->look();
    for (const thalorin::parameters::ParameterEntry* entry : set_->entries()) {
        // The seed and every "vary " switch belong to the explore tools, not the look, so
        // keepsValue is false for all of them.
        if (entry->label == "seed" || entry->label.rfind("vary ", 0) == 0) {
            EXPECT_FALSE(thalorin::parameters::keepsValue(*entry)) << entry->label << " is kept";
        }
    }
    const uint64_t rebuilds = model_.rebuildCount();
    // Storing a seed applies randomLook from the look at that moment, with the default varied
    // groups, in a single rebuild.
    seedEntry->set(4242);
    EXPECT_EQ(seedEntry->get(), 4242);
    EXPECT_EQ(explore.seed(), 4242);
    EXPECT_EQ(model_.rebuildCount(), rebuilds + 1);
    EXPECT_EQ(set_->look(),
              thalorin::parameters::randomLook(start, 4242, thalorin::parameters::VariedGroups()));

    explore.varied().colours = false;
    const thalorin::parameters::LookSettings before = set_->look();
    // With colours no longer varied, a fresh seed is drawn; the look equals randomLook for that
    // seed and groups, with the colours unchanged.
    explore.randomLook();
    EXPECT_NE(explore.seed(), 4242);
    const thalorin::parameters::LookSettings look = set_->look();
    EXPECT_EQ(look, thalorin::parameters::randomLook(before, explore.seed(), explore.varied()));
    EXPECT_EQ(look.anemone.gradient.colors, before.anemone.gradient.colors);
    // Shape is still varied, so the body height moves.
    EXPECT_NE(look.anemone.shape.bodyHeight, before.anemone.shape.bodyHeight);
}

}  // namespace
