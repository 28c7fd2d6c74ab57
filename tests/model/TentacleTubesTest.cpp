// The tentacles: where their chains stand on the dome and how many there are,
// and the tube meshes built around the chains (counts, shape, normals,
// heights), one after another or concurrently. No GL needed.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/AnemoneModel.h"
#include "tests/model/ModelTestUtil.h"
#include "tests/support/VectorCompare.h"

namespace thalorin::test {
namespace {

using thalorin::test::expectVecNear;

using reef::Vec3f;

constexpr float kDegrees = 0.017453292f;
constexpr float kPi = 3.14159265f;

// [SECTION] Layout

float yawDegrees(const Vec3f& p) {
    float degrees = std::atan2(p.x, p.z) / kDegrees;
    return degrees < 0 ? degrees + 360.0f : degrees;
}

Vec3f rootUp(const physics::TentacleChain& chain) {
    return chain.linkTransform(0).orientation.rotate(Vec3f(0, 1, 0));
}

// Lines at 15, 30, 45, 60 degrees of the dome (R 70, f 0.25, top ring at y 200).
TEST(TentacleLayout, DefaultLines) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);
    ASSERT_EQ(model.tentacleChains().size(), 52u);

    const struct {
        int count;
        float height, radius, phaseDegrees, tiltDegrees, spacingDegrees;
    } lines[] = {
        {20, 22.0f, 67.6f, 30, 43.0f, 18},
        {14, 26.3f, 60.6f, 120, 23.4f, 27},  // 13.33 tentacles' spacing
        {10, 29.9f, 49.5f, 270, 14.0f, 36},
        {8, 32.7f, 35.0f, 480 - 360, 8.2f, 45},
    };
    size_t first = 0;
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c + 1);
        const auto& line = lines[c];
        for (int i = 0; i < line.count; ++i) {
            SCOPED_TRACE(i);
            const physics::TentacleChain& chain = model.tentacleChains()[first + i];
            const Vec3f root = chain.linkCentre(0);
            EXPECT_NEAR(root.y - 200, line.height, 0.06f);
            EXPECT_NEAR(std::hypot(root.x, root.z), line.radius, 0.06f);
            const float expectedYaw =
                std::fmod(line.phaseDegrees + i * line.spacingDegrees, 360.0f);
            EXPECT_NEAR(std::remainder(yawDegrees(root) - expectedYaw, 360.0f), 0, 0.05f);
            // The root's axis is the outward dome normal: tilted outwards in
            // the vertical plane through the root.
            const Vec3f up = rootUp(chain);
            EXPECT_NEAR(std::acos(up.y) / kDegrees, line.tiltDegrees, 0.06f);
            EXPECT_NEAR(std::remainder(yawDegrees(up) - yawDegrees(root), 360.0f), 0, 0.05f);
            EXPECT_EQ(chain.radius(), 5.0f);
            EXPECT_EQ(chain.height(), 10.0f);
        }
        first += line.count;
    }
    // A fractional count leaves the last gap of line 2 short: 360 - 13 x 27.
    const Vec3f last = model.tentacleChains()[33].linkCentre(0);
    const Vec3f firstOfLine = model.tentacleChains()[20].linkCentre(0);
    EXPECT_NEAR(std::remainder(yawDegrees(firstOfLine) - yawDegrees(last), 360.0f), 9, 0.05f);
}

TEST(TentacleLayout, OneLineAtThirtyDegrees) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    look.tentacles.lines = 1;
    model.rebuild(look);
    ASSERT_EQ(model.tentacleChains().size(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const Vec3f root = model.tentacleChains()[i].linkCentre(0);
        EXPECT_NEAR(root.y - 200, 17.5f + 17.5f * 0.5f, 1e-3f);
        EXPECT_NEAR(std::hypot(root.x, root.z), 70 * 0.8660254f, 1e-3f);
        EXPECT_NEAR(std::remainder(yawDegrees(root) - (30.0f + 18.0f * i), 360.0f), 0, 0.01f);
    }
}

// Link centres 0, 20, .., 80 along the root's axis, every chain at rest.
TEST(TentacleLayout, ChainsStartAtRestAlongTheDomeNormal) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);
    for (const physics::TentacleChain& chain : model.tentacleChains()) {
        const Vec3f root = chain.linkCentre(0);
        const Vec3f up = rootUp(chain);
        for (size_t k = 0; k < 5; ++k) {
            expectVecNear(chain.linkCentre(k), root + up * (20.0f * k), 1e-3f);
        }
    }
}

// Bent by 90 degrees the top ring's axis is -X: every line centre lies X_c
// along it from the top ring's centre and every root rho_c away from that.
TEST(TentacleLayout, RootsFollowABentBody) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    look.shape.bendAngle = 90;
    look.tentacles.lines = 1;
    model.rebuild(look);
    const model::AnemoneModel::Frame top = model.topFrame();
    const Vec3f axis(-1, 0, 0);
    ASSERT_EQ(model.tentacleChains().size(), 20u);
    for (const physics::TentacleChain& chain : model.tentacleChains()) {
        const Vec3f fromTop = chain.linkCentre(0) - top.centre;
        const float along = fromTop.dot(axis);
        EXPECT_NEAR(along, 26.25f, 1e-3f);
        EXPECT_NEAR((fromTop - axis * along).length(), 60.621778f, 1e-3f);
        // Tilted 23.4 degrees off the bent axis, outwards.
        EXPECT_NEAR(std::acos(rootUp(chain).dot(axis)) / kDegrees, 23.413f, 0.01f);
    }
}

TEST(TentacleLayout, NoTentacles) {
    const struct {
        const char* name;
        int32_t inLine, lines;
    } cases[] = {
        {"no tentacles in line", 0, 4},
        {"no lines", 20, 0},
        {"negative tentacles in line", -5, 4},
        {"negative lines", 20, -3},
        {"many empty lines", 0, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model::AnemoneSettings look;
        look.tentacles.inLine = c.inLine;
        look.tentacles.lines = c.lines;
        model.rebuild(look);
        EXPECT_TRUE(model.tentacleChains().empty());
        EXPECT_EQ(model.tentacleVertexCount(), 0u);
        EXPECT_TRUE(tentaclesFinite(model));
        // Heights then reach 1 at the top of the dome.
        EXPECT_FLOAT_EQ(*std::max_element(model.bodyHeights().begin(), model.bodyHeights().end()),
                        1.0f);
        model.update(0.5f);
        EXPECT_TRUE(tentaclesFinite(model));
        EXPECT_EQ(model.tentacleVertexCount(), 0u);
    }
}

// [SECTION] Tubes

// Mean of a ring's first n vertices (the last repeats the first): its centre.
Vec3f ringCentre(const model::AnemoneModel& model, size_t first, int n) {
    Vec3f sum;
    for (int j = 0; j < n; ++j) {
        sum += model.tentacleMesh().positions()[first + j];
    }
    return sum / static_cast<float>(n);
}

TEST(TentacleTube, VertexAndTriangleCounts) {
    const struct {
        const char* name;
        int radial, height;
        bool cylindrical;
        size_t vertices, triangles;  // per tentacle
    } cases[] = {
        // 21 tube rings and 21 sphere rings of 16 vertices; 600 + 600 triangles.
        {"tapered, defaults", 50, 20, false, 672, 1200},
        // 21 rings, the root disc (centre + 16) and dome rings 10..20 of 16;
        // 20 bands, the 15-triangle fan and 11 dome bands of 30.
        {"cylindrical, defaults", 50, 20, true, 336 + 17 + 176, 600 + 15 + 330},
        // M = 0: every ring is one vertex and nothing is joined.
        {"radial segments 3", 3, 20, false, 42, 0},
        {"radial segments 3, cylindrical", 3, 20, true, 21 + 2 + 11, 0},
        // M = 1: two-vertex rings, degenerate but valid.
        {"radial segments 4", 4, 20, false, 84, 40 + 40},
        {"height segments 1", 50, 1, false, 64, 30 + 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model::AnemoneSettings look;
        look.shape.radialSegments = c.radial;
        look.shape.heightSegments = c.height;
        look.tentacles.cylindrical = c.cylindrical;
        model.rebuild(look);
        const size_t tentacles = model.tentacleChains().size();
        ASSERT_EQ(tentacles, 52u);
        EXPECT_EQ(model.tentacleVertexCount(), tentacles * c.vertices);
        EXPECT_EQ(model.tentacleTriangleCount(), tentacles * c.triangles);
        EXPECT_TRUE(tentaclesFinite(model));
        // An update at the same time rebuilds exactly the same mesh.
        model.update(model.lastUpdateTime());
        EXPECT_EQ(model.tentacleVertexCount(), tentacles * c.vertices);
        EXPECT_EQ(model.tentacleTriangleCount(), tentacles * c.triangles);
    }
}

// A chain at rest is straight along the dome normal: its rings are
// perpendicular to it and centred on it, from 10 below the root to the last
// link, tapering from 5 to 2.5; the tip sphere (radius 3.5) sits on the last link.
TEST(TentacleTube, StraightChainGivesAStraightTaperedTube) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);
    const physics::TentacleChain& chain = model.tentacleChains()[21];  // tilted 23.4 degrees
    const Vec3f root = chain.linkCentre(0);
    const Vec3f up = chain.linkTransform(0).orientation.rotate(Vec3f(0, 1, 0));
    const auto& positions = model.tentacleMesh().positions();
    const auto& normals = model.tentacleMesh().normals();
    const size_t base = 21 * 672;

    expectVecNear(ringCentre(model, base, 15), root - up * 10.0f, 2e-3f);
    expectVecNear(ringCentre(model, base + 16 * 20, 15), chain.linkCentre(4), 2e-3f);
    for (int i = 0; i <= 20; ++i) {
        SCOPED_TRACE(i);
        const size_t first = base + 16 * i;
        const Vec3f centre = ringCentre(model, first, 15);
        const Vec3f fromRoot = centre - root;
        EXPECT_NEAR((fromRoot - up * fromRoot.dot(up)).length(), 0, 2e-3f);
        const float radius = 5.0f - 2.5f * i / 20;
        // Tangents are differences of float positions about 0.005 apart some
        // 250 units from the origin: allow 5e-3 rad of tilt.
        for (int j = 0; j <= 15; ++j) {
            const Vec3f offset = positions[first + j] - centre;
            EXPECT_NEAR(offset.dot(up), 0, radius * 5e-3f);
            EXPECT_NEAR(offset.length(), radius, 1e-3f);
            // Cone normals lean towards the tip by 2.5 over 200.
            EXPECT_NEAR(normals[first + j].dot(up), 2.5f / std::sqrt(2.5f * 2.5f + 200 * 200),
                        5e-3f);
            EXPECT_NEAR(normals[first + j].length(), 1, 1e-5f);
        }
        expectVecNear(positions[first + 15], positions[first], 1e-4f);  // angle 2 pi
    }
    // Tip sphere: 21 world-aligned rings from its bottom pole to its top pole.
    const Vec3f tip = chain.linkCentre(4);
    for (int j = 0; j < 336; ++j) {
        const Vec3f offset = positions[base + 336 + j] - tip;
        EXPECT_NEAR(offset.length(), 3.5f, 2e-3f);
        expectVecNear(normals[base + 336 + j], offset / 3.5f, 1e-3f);
    }
    expectVecNear(positions[base + 336], tip - Vec3f(0, 3.5f, 0), 2e-3f);
    expectVecNear(positions[base + 336 + 20 * 16], tip + Vec3f(0, 3.5f, 0), 2e-3f);
    // Sphere rows run over i / (M / 2): past 1 for N > M / 2.
    EXPECT_FLOAT_EQ(model.tentacleMesh().texCoords()[base + 336 + 20 * 16].y, 20 / 7.0f);
}

// The cylindrical variant: a flat root disc facing straight down even on a
// tilted tentacle and a dome 2 x 2 x capScale x tentacle radius = 5 high.
TEST(TentacleTube, CylindricalTubeHasARootDiscAndAnEndDome) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    look.tentacles.cylindrical = true;
    model.rebuild(look);
    const physics::TentacleChain& chain = model.tentacleChains()[0];  // tilted 43 degrees
    const Vec3f root = chain.linkCentre(0);
    const Vec3f up = chain.linkTransform(0).orientation.rotate(Vec3f(0, 1, 0));
    const auto& positions = model.tentacleMesh().positions();
    const auto& normals = model.tentacleMesh().normals();

    // Ring 0 (16), then the disc's centre and rim (17).
    expectVecNear(positions[16], root - up * 10.0f, 2e-3f);
    for (int j = 16; j < 33; ++j) {
        EXPECT_EQ(normals[j], Vec3f(0, -1, 0));
    }
    for (int j = 0; j < 16; ++j) {
        EXPECT_NEAR((positions[j] - (root - up * 10.0f)).length(), 5, 1e-3f);
    }
    // The dome's last ring is its pole, 5 beyond the last link along the axis
    // (within the tangent's 5e-3 rad of noise).
    const size_t pole = 529 - 16;
    expectVecNear(positions[pole + 3], chain.linkCentre(4) + up * 5.0f, 0.03f);
    expectVecNear(normals[pole + 3], up, 5e-3f);
}

// Tentacle heights run 100 units above the body's top before normalisation:
// after a rebuild the tips are exactly 1 and the body is scaled by 235 + 100.
TEST(TentacleTube, HeightsContinueAboveTheBody) {
    for (bool cylindrical : {false, true}) {
        SCOPED_TRACE(cylindrical ? "cylindrical" : "tapered");
        model::AnemoneModel model;
        model::AnemoneSettings look;
        look.tentacles.cylindrical = cylindrical;
        model.rebuild(look);
        EXPECT_NEAR(model.maxBodyHeight(), 235, 1e-3f);
        const size_t perTentacle = model.tentacleVertexCount() / 52;
        // The last vertex of every tentacle is on its tip (sphere or dome pole).
        for (size_t t = 0; t < 52; ++t) {
            EXPECT_EQ(model.tentacleHeights()[(t + 1) * perTentacle - 1], 1.0f);
        }
        // Ring 0 carries the body's top height, ring 10 half-way up the tentacle.
        EXPECT_NEAR(model.tentacleHeights()[0], 235.0f / 335.0f, 1e-6f);
        EXPECT_NEAR(model.tentacleHeights()[cylindrical ? 17 + 160 : 160], 285.0f / 335.0f, 1e-6f);
        EXPECT_NEAR(*std::max_element(model.bodyHeights().begin(), model.bodyHeights().end()),
                    235.0f / 335.0f, 1e-6f);
        model.update(0.25f);
        model.update(0.5f);
        EXPECT_EQ(*std::max_element(model.tentacleHeights().begin(), model.tentacleHeights().end()),
                  1.0f);
        EXPECT_NEAR(*std::max_element(model.bodyHeights().begin(), model.bodyHeights().end()),
                    235.0f / 335.0f, 1e-6f);
    }
}

// A tentacle hanging straight down: the shortest arc from +Y has no axis, so
// its rings turn half a turn about X, which sends angle theta to -Z.
TEST(TentacleTube, HangingTentacleTakesTheFallbackRotation) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    look.tentacles.inLine = 1;
    look.tentacles.lines = 1;
    model.rebuild(look);
    ASSERT_EQ(model.tentacleChains().size(), 1u);
    physics::TentacleChain& chain = model.tentacleChain(0);
    const Vec3f root = chain.linkCentre(0);
    for (size_t k = 0; k < 5; ++k) {
        chain.link(k).setWorldTransform(
            btTransform(btQuaternion(0, 0, 0, 1), btVector3(root.x, root.y - 20.0f * k, root.z)));
    }
    model.update(model.lastUpdateTime());  // geometry only
    const auto& positions = model.tentacleMesh().positions();
    const auto& normals = model.tentacleMesh().normals();
    const float theta = 2 * kPi / 15;
    const float ny = -2.5f / std::sqrt(2.5f * 2.5f + 200 * 200);
    const float nr = 200 / std::sqrt(2.5f * 2.5f + 200 * 200);
    for (int i : {0, 7, 20}) {
        SCOPED_TRACE(i);
        const Vec3f centre = ringCentre(model, 16 * i, 15);
        EXPECT_NEAR(centre.x, root.x, 1e-3f);
        EXPECT_NEAR(centre.z, root.z, 1e-3f);
        const float radius = 5.0f - 2.5f * i / 20;
        expectVecNear(positions[16 * i], centre + Vec3f(radius, 0, 0), 2e-3f);
        expectVecNear(positions[16 * i + 1],
                      centre + Vec3f(std::cos(theta), 0, -std::sin(theta)) * radius, 2e-3f);
        expectVecNear(normals[16 * i + 1], Vec3f(nr * std::cos(theta), ny, -nr * std::sin(theta)),
                      1e-5f);
    }
    EXPECT_NEAR(ringCentre(model, 0, 15).y, root.y + 10, 1e-3f);
    EXPECT_NEAR(ringCentre(model, 16 * 20, 15).y, root.y - 80, 1e-3f);
}

// Every shape value the panel can deliver at its edges keeps the tentacle
// mesh finite, on a fresh rebuild and through a few updates.
TEST(TentacleTube, ExtremeParametersGiveFiniteGeometry) {
    const struct {
        const char* name;
        void (*apply)(model::AnemoneSettings&);
    } cases[] = {
        {"tentacle minima",
         [](model::AnemoneSettings& m) {
             m.tentacles.radius = 0.1f;
             m.tentacles.height = 0.1f;
         }},
        {"no tentacle radius", [](model::AnemoneSettings& m) { m.tentacles.radius = 0; }},
        {"fat tentacles", [](model::AnemoneSettings& m) { m.tentacles.radius = 200; }},
        {"segment minima",
         [](model::AnemoneSettings& m) {
             m.shape.radialSegments = 1;
             m.shape.heightSegments = 1;
         }},
        {"no segments",
         [](model::AnemoneSettings& m) {
             m.shape.radialSegments = 0;
             m.shape.heightSegments = 0;
         }},
        {"flat, shapeless body",
         [](model::AnemoneSettings& m) {
             m.shape.capScale = 0;
             m.shape.topRadius = 0;
             m.shape.bodyHeight = 0.1f;
         }},
        {"body of no height", [](model::AnemoneSettings& m) { m.shape.bodyHeight = 0; }},
        {"bent over, cylindrical",
         [](model::AnemoneSettings& m) {
             m.shape.bendAngle = 180;
             m.tentacles.cylindrical = true;
             m.shape.capScale = 1;
         }},
        {"zero bend axis",
         [](model::AnemoneSettings& m) {
             m.shape.bendAngle = 30;
             m.shape.bendAxis = Vec3f(0, 0, 0);
         }},
        {"twenty lines", [](model::AnemoneSettings& m) { m.tentacles.lines = 20; }},
        {"huge body",
         [](model::AnemoneSettings& m) {
             m.shape.bodyHeight = 1e6f;
             m.shape.topRadius = 1e5f;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model::AnemoneSettings look;
        c.apply(look);
        model.rebuild(look);
        EXPECT_TRUE(tentaclesFinite(model));
        for (int frame = 1; frame <= 5; ++frame) {
            model.update(frame * 0.1f);
        }
        EXPECT_TRUE(tentaclesFinite(model));
    }
}

// The model's tubes are those built one after another from the same chains,
// bit for bit, over a few frames of simulation with the ball
// thrown through them. The shapes include every count the tube kinds treat
// apart: rings without segments (radial segments 3 give M = 0, -4 give
// M = -1), a single ring interval, none, and fewer than none.
TEST(TentacleTube, ConcurrentTubesMatchSequentialOnesBitForBit) {
    const struct {
        const char* name;
        int32_t radial, height;
        bool cylindrical, contacts;
        int32_t inLine;
    } cases[] = {
        {"tapered, defaults", 50, 20, false, true, 20},
        {"cylindrical, defaults", 50, 20, true, true, 20},
        {"tapered, no contacts", 50, 20, false, false, 20},
        {"a single tentacle", 50, 20, false, true, 1},
        {"tapered, M = 0", 3, 20, false, true, 20},
        {"cylindrical, M = 0", 3, 20, true, true, 20},
        {"cylindrical, M = -1", -4, 20, true, true, 20},
        {"tapered, M = 1", 4, 20, false, true, 20},
        {"tapered, N = 1", 50, 1, false, true, 20},
        {"cylindrical, N = 1", 50, 1, true, true, 20},
        {"cylindrical, N = 0", 50, 0, true, true, 20},
        {"tapered, N = 0", 50, 0, false, true, 20},
        {"cylindrical, N = -1", 50, -1, true, true, 20},
        {"cylindrical, odd N", 50, 7, true, true, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model::AnemoneSettings look;
        look.shape.radialSegments = c.radial;
        look.shape.heightSegments = c.height;
        look.tentacles.cylindrical = c.cylindrical;
        look.tentacles.contacts = c.contacts;
        look.tentacles.inLine = c.inLine;
        model.rebuild(look);
        model.throwBall();
        for (int frame = 1; frame <= 40; frame += 3) {
            SCOPED_TRACE(frame);
            const TentacleArrays sequential{ReferenceTubes(model)};
            // An update at the time of the last one builds the tubes and steps nothing.
            model.update(model.lastUpdateTime());
            expectSameBits(TentacleArrays(model), sequential);
            EXPECT_TRUE(tentaclesFinite(model));
            for (int step = 0; step < 3; ++step) {
                model.update((frame + step) / 60.0f);
            }
        }
    }
}

}  // namespace
}  // namespace thalorin::test
