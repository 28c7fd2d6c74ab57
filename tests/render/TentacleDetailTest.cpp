// The tentacles' coarser index lists: at full detail the model's own, coarser
// ones over the same vertices with the triangle counts their strides give,
// and each tube's level picked from its width on screen. No GL needed.
#include "render/TentacleDetail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace thalorin::test {
namespace {

// A few tentacles: one line of three.
void smallLayout(model::AnemoneModel& model, int radial, int height, bool cylindrical) {
    model::AnemoneSettings look;
    look.shape.radialSegments = radial;
    look.shape.heightSegments = height;
    look.tentacles.cylindrical = cylindrical;
    look.tentacles.inLine = 3;
    look.tentacles.lines = 1;
    model.rebuild(look);
}

TEST(TentacleDetail, FullDetailIsTheModelsOwnTriangles) {
    const struct {
        const char* name;
        int radial, height;
        bool cylindrical;
    } cases[] = {
        {"defaults", 50, 20, false},
        {"cylindrical", 50, 20, true},
        {"odd rings, cylindrical", 37, 7, true},
        {"one height segment, cylindrical", 20, 1, true},
        {"no height segments", 20, 0, false},
        {"no segments around", 3, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        smallLayout(model, c.radial, c.height, c.cylindrical);
        const model::TubeSweep sweep = model::tubeSweep(model);
        const std::vector<uint32_t>& own = model.tentacleMesh().indices();
        ASSERT_EQ(own.size(), model.tentacleChains().size() * sweep.indices);
        const std::vector<uint32_t> full = render::tubeIndices(sweep, render::TubeDetail{});
        EXPECT_TRUE(std::equal(full.begin(), full.end(), own.begin(), own.begin() + full.size()));
        EXPECT_EQ(full.size(), sweep.indices);
    }
}

// Defaults: 15 segments around (30 % of 50), 20 rings along, 21 tip rings.
TEST(TentacleDetail, CoarserLevelsKeepTheirRingsAndColumns) {
    const struct {
        const char* name;
        bool cylindrical;
        render::TubeDetail detail;
        size_t triangles;
    } cases[] = {
        // 20 bands of 15 segments, two triangles each, and as many on the tip
        // sphere.
        {"full", false, {1, 1, 1, 1}, 600 + 600},
        // Rings 0, 2, ..., 18, 19, 20 (19 is the last but one, kept where the
        // tube runs into the tip): 11 bands of 15. The tip keeps rings 5 and
        // 6, either side of where sin(20 / 20 pi ring) = 5 / 7 (ring 5.07),
        // besides 0, 2, ..., 20: 11 bands of 15.
        {"every second ring", false, {2, 1, 2, 1}, 330 + 330},
        // Columns 0, 2, ..., 14, 15: 8 around; tip rings 0, 4, 5, 6, 8, 12,
        // 16, 20 and columns 0, 3, ..., 15: 7 bands of 5.
        {"every second vertex", false, {2, 2, 4, 3}, 176 + 70},
        // Rings 0, 4, ..., 16, 19, 20 and columns 0, 3, ..., 15: 6 bands of 5;
        // tip rings 0, 5, 6, 10, 20: 4 bands of 5.
        {"coarsest", false, {4, 3, 10, 3}, 60 + 40},
        // The root fan of 15, 20 bands of 15, the dome's rings 10 .. 20 after
        // ring 20: 11 bands of 15.
        {"cylindrical full", true, {1, 1, 1, 1}, 15 + 600 + 330},
        // A fan of 5, rings 0, 4, ..., 20 of the tube (5 bands of 5), and of
        // the dome's 12 rows 0, 10, 11 (2 bands of 5).
        {"cylindrical coarsest", true, {4, 3, 10, 3}, 5 + 50 + 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        smallLayout(model, 50, 20, c.cylindrical);
        const model::TubeSweep sweep = model::tubeSweep(model);
        const std::vector<uint32_t> indices = render::tubeIndices(sweep, c.detail);
        EXPECT_EQ(indices.size(), 3 * c.triangles);
        // Over the tube's own vertices, and only those the full list uses.
        const std::vector<uint32_t> full = render::tubeIndices(sweep, render::TubeDetail{});
        for (const uint32_t index : indices) {
            ASSERT_LT(index, sweep.vertices);
            ASSERT_NE(std::find(full.begin(), full.end(), index), full.end()) << index;
        }
    }
}

// Seen from close by every tube is at full detail, from afar at the
// coarsest; the list holds each tube's triangles over its own vertices.
TEST(TentacleDetail, TheLevelFollowsTheWidthOnScreen) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);  // 52 tentacles of radius 5
    const size_t tubes = model.tentacleChains().size();
    const model::TubeSweep sweep = model::tubeSweep(model);
    const struct {
        const char* name;
        float distance;
        size_t level;
        size_t trianglesPerTube;
    } cases[] = {
        // 700 rows at 35 degrees: 1110 pixels a unit at depth 1; a tube 10
        // wide is 11 pixels wide at 1000 and 1.1 at 10000.
        {"close", 100, 0, 1200},
        {"afar", 10000, render::TentacleDetail::kLevelCount - 1, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reef::CameraPersp camera;
        camera.setPerspective(35, 875.0f / 700.0f, 1, 100000);
        camera.lookAt(reef::Vec3f(0, 300, c.distance), reef::Vec3f(0, 300, 0));
        render::TentacleDetail detail;
        const std::vector<uint32_t>* indices = detail.indicesFor(model, camera, 700);
        ASSERT_NE(indices, nullptr);
        EXPECT_EQ(detail.tubesPerLevel()[c.level], tubes);
        EXPECT_EQ(indices->size(), tubes * 3 * c.trianglesPerTube);
        const size_t last = indices->size() - 3 * c.trianglesPerTube;
        EXPECT_GE((*indices)[last], (tubes - 1) * sweep.vertices);
        EXPECT_LT(*std::max_element(indices->begin(), indices->end()), tubes * sweep.vertices);
    }
}

// The list is remade, under a new revision, only when a tube's level changes
// or the model is rebuilt; a frame whose tubes keep their levels gives the
// same list under the same revision, so it need not be sent again.
TEST(TentacleDetail, TheListsRevisionChangesWithTheLevelsAndTheModel) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);
    const auto cameraAt = [](float distance) {
        reef::CameraPersp camera;
        camera.setPerspective(35, 875.0f / 700.0f, 1, 100000);
        camera.lookAt(reef::Vec3f(0, 300, distance), reef::Vec3f(0, 300, 0));
        return camera;
    };
    render::TentacleDetail detail;
    const std::vector<uint32_t> close = *detail.indicesFor(model, cameraAt(100), 700);
    const uint64_t first = detail.listRevision();
    // A little further: still every tube at full detail.
    EXPECT_EQ(*detail.indicesFor(model, cameraAt(110), 700), close);
    EXPECT_EQ(detail.listRevision(), first);

    const std::vector<uint32_t> far = *detail.indicesFor(model, cameraAt(10000), 700);
    EXPECT_NE(far, close);
    const uint64_t second = detail.listRevision();
    EXPECT_NE(second, first);

    look.tentacles.inLine = 10;
    model.rebuild(look);
    const std::vector<uint32_t> fewer = *detail.indicesFor(model, cameraAt(10000), 700);
    EXPECT_LT(fewer.size(), far.size());
    EXPECT_NE(detail.listRevision(), second);
}

// The list follows the model as built: a setting changed but not rebuilt
// leaves it as it was (the mesh is still laid out as the model's counts say),
// the rebuild changes it.
TEST(TentacleDetail, ListFollowsTheModelAsBuilt) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);
    reef::CameraPersp camera;
    render::TentacleDetail detail;
    const std::vector<uint32_t>* built = detail.indicesFor(model, camera, 700);
    ASSERT_NE(built, nullptr);
    const std::vector<uint32_t> before = *built;
    look.shape.heightSegments = 7;
    const std::vector<uint32_t>* unchanged = detail.indicesFor(model, camera, 700);
    ASSERT_NE(unchanged, nullptr);
    EXPECT_EQ(*unchanged, before);
    model.rebuild(look);
    const std::vector<uint32_t>* rebuilt = detail.indicesFor(model, camera, 700);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(*rebuilt, before);
}

}  // namespace
}  // namespace thalorin::test
