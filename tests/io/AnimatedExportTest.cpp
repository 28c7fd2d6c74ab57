// The animated export held to the static one, both through the command line
// as a user runs it: every sample of `--export FILE --duration D --fps F
// --time T`, posed by our own reading of glTF (tests/support/GltfPoser:
// hierarchy, inverse bind matrices, skinning), holds the meshes that
// `--export FILE --time t` writes for the same simulated time t, in the
// model's unit or another (--units). Then the layout an importer makes one
// armature of, and the lengths --units gives every format.

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "io/AnimatedExport.h"
#include "io/MeshExport.h"
#include "model/AnemoneModel.h"
#include "tests/support/GltfPoser.h"
#include "tests/support/TestImages.h"
#include "tests/support/MeshFileReader.h"

namespace {

using thalorin::test::GltfPoser;
using thalorin::test::MeshFileContents;
using thalorin::test::PosedMesh;
using thalorin::test::Vec3d;

struct Outcome {
    std::optional<int> exitCode;
    std::string output;
    std::string errors;
};

// Progress is timed by `clock`; by default one that stands still, so that
// no line shows however slow the machine.
Outcome commandLine(
    std::vector<std::string> words, thalorin::app::ProgressLine::Clock clock = [] { return 0.0; }) {
    words.insert(words.begin(), "thalorin");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    thalorin::app::StartOptions options;
    options.progressClock = std::move(clock);
    std::ostringstream output, errors;
    Outcome outcome;
    outcome.exitCode = thalorin::app::handleCommandLine(static_cast<int>(argv.size()), argv.data(),
                                                        options, output, errors);
    outcome.output = output.str();
    outcome.errors = errors.str();
    return outcome;
}

std::string decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9f", value);
    return text;
}

double distance(const Vec3d& a, const reef::Vec3f& b) {
    return std::sqrt((a[0] - b.x) * (a[0] - b.x) + (a[1] - b.y) * (a[1] - b.y) +
                     (a[2] - b.z) * (a[2] - b.z));
}

double degreesFromDown(const Vec3d& n) {
    return std::acos(std::clamp(-n[1], -1.0, 1.0)) * 180.0 / M_PI;
}

// Largest differences over every sample of a case.
struct Largest {
    double position = 0;
    double normal = 0;
    double rootDiscDegrees = 0;
    double rootDiscTexCoord = 0;
};

// The posed meshes "tentacles", "tentacles 2", ... as one, in that order, as
// the static export holds the tentacles in one mesh.
PosedMesh joined(const std::vector<PosedMesh>& meshes) {
    PosedMesh all;
    for (const PosedMesh& mesh : meshes) {
        if (mesh.name != "tentacles" && mesh.name.rfind("tentacles ", 0) != 0) {
            continue;
        }
        const uint32_t offset = uint32_t(all.positions.size());
        all.positions.insert(all.positions.end(), mesh.positions.begin(), mesh.positions.end());
        all.normals.insert(all.normals.end(), mesh.normals.begin(), mesh.normals.end());
        all.texCoords.insert(all.texCoords.end(), mesh.texCoords.begin(), mesh.texCoords.end());
        all.colors.insert(all.colors.end(), mesh.colors.begin(), mesh.colors.end());
        all.heights.insert(all.heights.end(), mesh.heights.begin(), mesh.heights.end());
        for (uint32_t index : mesh.indices) {
            all.indices.push_back(index + offset);
        }
    }
    return all;
}

// A mesh of the file against the same object of the static export;
// `rootDisc(v)` names the vertices whose normals and texture coordinates
// stay with their ring instead of the model's.
template <typename RootDisc>
void compare(const PosedMesh& posed, const MeshFileContents& file, const std::string& object,
             RootDisc rootDisc, Largest& largest) {
    SCOPED_TRACE(object);
    const auto found = std::find_if(file.objects.begin(), file.objects.end(),
                                    [&](const auto& o) { return o.name == object; });
    if (found == file.objects.end()) {
        EXPECT_TRUE(posed.positions.empty()) << "the static export holds no " << object;
        return;
    }
    ASSERT_EQ(posed.positions.size(), found->vertexCount);
    for (size_t v = 0; v < posed.positions.size(); ++v) {
        const size_t w = found->firstVertex + v;
        largest.position =
            std::max(largest.position, distance(posed.positions[v], file.positions[w]));
        ASSERT_EQ(posed.heights[v], file.heights[w]) << "vertex " << v;
        ASSERT_EQ(posed.colors[v], file.colors[w]) << "vertex " << v;
        if (rootDisc(v)) {
            // The model's normal points straight down; the file's turns with ring 0.
            ASSERT_EQ(file.normals[w], reef::Vec3f(0, -1, 0)) << "vertex " << v;
            largest.rootDiscDegrees =
                std::max(largest.rootDiscDegrees, degreesFromDown(posed.normals[v]));
            largest.rootDiscTexCoord =
                std::max(largest.rootDiscTexCoord,
                         double(std::hypot(posed.texCoords[v].x - file.texCoords[w].x,
                                           posed.texCoords[v].y - file.texCoords[w].y)));
            continue;
        }
        largest.normal = std::max(largest.normal, distance(posed.normals[v], file.normals[w]));
        ASSERT_EQ(posed.texCoords[v], file.texCoords[w]) << "vertex " << v;
    }
    const size_t first = found->firstTriangle * 3;
    ASSERT_EQ(posed.indices.size(), found->triangleCount * 3);
    for (size_t i = 0; i < posed.indices.size(); ++i) {
        ASSERT_EQ(posed.indices[i] + found->firstVertex, file.indices[first + i]) << "index " << i;
    }
}

// The number in "... up to N degrees from (0, -1, 0)", or -1 without that line.
double reportedRootDiscDegrees(const std::string& errors) {
    static const std::regex line(
        "thalorin: Root disc normals of the cylindrical variant follow their ring: up to "
        "([0-9.]+) degrees from \\(0, -1, 0\\)\n");
    std::smatch match;
    return std::regex_search(errors, match, line) ? std::stod(match[1]) : -1;
}

// The number in "... up to N from the model's, which turn with the ring", or -1.
double reportedRootDiscTexCoord(const std::string& errors) {
    static const std::regex line(
        "thalorin: Root disc texture coordinates of the cylindrical variant stay as at the "
        "first sample: up to ([0-9.e+-]+) from the model's, which turn with the ring\n");
    std::smatch match;
    return std::regex_search(errors, match, line) ? std::stod(match[1]) : -1;
}

TEST(AnimatedExport, EverySampleIsTheStaticExportAtItsTime) {
    // Defaults and bent-coral: "Radial segments" 50, so tube rings of 15
    // segments (30 %), 16 vertices; "Height segments" 20, so 21 rings, and a
    // tip sphere of 21 rings more. "Hair in line" 20 on 4 lines: 20 + 14 + 10
    // + 8 = 52 tentacles, of 22 joints (1144 in all), or 21 (1092) when
    // cylindrical. "Height segments" 1300 makes 1302 joints a tentacle: 50
    // fill a skin's 65536 with 65100, the other 2 take a second skin.
    const struct {
        const char* name;
        const char* preset;  // a bundled preset's name, or values for a preset file
        const char* extension;
        double time, duration, fps;
        size_t samples;  // floor(duration fps) + 1
        size_t tentacles;
        std::vector<size_t> skinJoints;  // a ring each, and the tip sphere's when tapering
        bool cylindrical;
        const char* units;  // --units for both exports
        double scale;       // a model unit in those units
    } cases[] = {
        {"defaults", "defaults", ".glb", 0, 1, 15, 16, 52, {1144}, false, "model", 1},
        {"bent-coral: bent 110 degrees, cylindrical, off the ticks at 24 per second", "bent-coral",
         ".glb", 0.5, 1, 24, 25, 52, {1092}, true, "model", 1},
        {"cylindrical, upright, as .gltf", R"({"hair cylindrical": true})", ".gltf", 0, 1, 10, 11,
         52, {1092}, true, "model", 1},
        {"no tentacles", R"({"Hair in line": 0})", ".glb", 0, 1, 10, 11, 0, {}, false, "model",
         1},
        {"defaults in metres", "defaults", ".glb", 0, 0.5, 10, 6, 52, {1144}, false, "m", 0.001},
        {"bent-coral in centimetres, as .gltf", "bent-coral", ".gltf", 0.5, 0.2, 10, 3, 52,
         {1092}, true, "cm", 0.1},
        {"past a skin's joints: two skins", R"({"Height segments": 1300, "Radial segments": 10})",
         ".glb", 0, 0.01, 10, 1, 52, {65100, 2604}, false, "model", 1},
    };
    const reef::test::TempDir scratch;
    const std::string folder = scratch.path() + "/";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string preset = c.preset;
        if (preset[0] == '{') {
            preset = folder + "animated-preset.json";
            std::ofstream(preset) << R"({"format": "thalorin-preset", "values": )" << c.preset
                                  << "}";
        }
        const std::string animated = folder + "sway" + c.extension;
        const Outcome written =
            commandLine({"--export", animated, "--duration", decimal(c.duration), "--fps",
                         decimal(c.fps), "--time", decimal(c.time), "--preset", preset, "--units",
                         c.units});
        ASSERT_EQ(written.exitCode, std::optional<int>(0)) << written.errors;
        const double reported = reportedRootDiscDegrees(written.errors);
        if (!c.cylindrical) {
            EXPECT_EQ(written.errors, "");
        }

        const GltfPoser poser(animated);
        ASSERT_EQ(poser.error(), "");
        std::vector<double> times = poser.keyTimes("sway");
        if (c.tentacles == 0) {
            EXPECT_TRUE(poser.animationNames().empty());
            EXPECT_TRUE(poser.skinJointCounts().empty());
            times = {0.0};
        } else {
            EXPECT_EQ(poser.animationNames(), std::vector<std::string>{"sway"});
            EXPECT_EQ(poser.skinJointCounts(), c.skinJoints);
            ASSERT_EQ(times.size(), c.samples);
            // A sample a frame apart turns a ring by a few degrees; q and -q
            // one after the other would turn it the long way round.
            EXPECT_LT(poser.largestKeyTurn("sway"), 45.0);
        }

        Largest largest;
        for (size_t k = 0; k < times.size(); ++k) {
            SCOPED_TRACE("sample " + std::to_string(k));
            EXPECT_NEAR(times[k], double(k) / c.fps, 1e-6);
            const std::string still = folder + "still.glb";
            const Outcome stillWritten =
                commandLine({"--export", still, "--time", decimal(c.time + double(k) / c.fps),
                             "--preset", preset, "--units", c.units});
            ASSERT_EQ(stillWritten.exitCode, std::optional<int>(0)) << stillWritten.errors;
            MeshFileContents file;
            ASSERT_EQ(thalorin::test::readMeshFile(still, file), "");

            const std::vector<PosedMesh> posed =
                poser.pose(c.tentacles > 0 ? "sway" : "", times[k]);
            ASSERT_FALSE(posed.empty());
            ASSERT_EQ(posed[0].name, "body");
            EXPECT_FALSE(posed[0].skinned);
            compare(
                posed[0], file, "body", [](size_t) { return false; }, largest);
            const PosedMesh tentacles = joined(posed);
            ASSERT_EQ(posed.size(), 1 + c.skinJoints.size());
            for (size_t m = 1; m < posed.size(); ++m) {
                EXPECT_TRUE(posed[m].skinned) << posed[m].name;
            }
            // Per tentacle of the cylindrical variant: ring 0's 16 vertices,
            // then the root disc's centre and 16 rim vertices.
            const size_t perTentacle =
                c.tentacles > 0 ? tentacles.positions.size() / c.tentacles : 1;
            compare(
                tentacles, file, "tentacles",
                [&](size_t v) {
                    return c.cylindrical && v % perTentacle >= 16 && v % perTentacle < 33;
                },
                largest);
        }
        EXPECT_LE(largest.position, 1e-3 * c.scale);
        EXPECT_LE(largest.normal, 1e-3);
        if (c.cylindrical) {
            // The line gives the largest angle to two decimals.
            EXPECT_NEAR(reported, largest.rootDiscDegrees, 0.005 + 1e-9) << written.errors;
            EXPECT_GT(largest.rootDiscDegrees, 0.05);
            // Three digits.
            EXPECT_NEAR(reportedRootDiscTexCoord(written.errors), largest.rootDiscTexCoord,
                        largest.rootDiscTexCoord * 5e-3)
                << written.errors;
        }
        std::printf(
            "[ largest  ] %s: position %.3g, normal %.3g, root disc %.3g degrees, "
            "root disc texture coordinates %.3g\n",
            c.name, largest.position, largest.normal, largest.rootDiscDegrees,
            largest.rootDiscTexCoord);
    }
}

// The largest distance a vertex of the tentacles moves from one posing to another.
double largestMove(const PosedMesh& from, const PosedMesh& to) {
    double largest = 0;
    for (size_t v = 0; v < from.positions.size(); ++v) {
        const Vec3d& a = from.positions[v];
        const Vec3d& b = to.positions[v];
        largest = std::max(largest, std::sqrt((a[0] - b[0]) * (a[0] - b[0]) +
                                              (a[1] - b[1]) * (a[1] - b[1]) +
                                              (a[2] - b[2]) * (a[2] - b[2])));
    }
    return largest;
}

// A loop's first sample is the simulation's pose D seconds after the start,
// the one that follows its end; so the step from its last sample round to its
// first is an ordinary step. Bound: at most 3 times the largest step between
// neighbours of the unblended samples (a player's step over the seam); the
// same animation unlooped jumps by far more over its seam.
TEST(AnimatedExport, ALoopStartsWhereItsEndLeadsTo) {
    const struct {
        const char* name;
        double time, duration, fps, loop;
    } cases[] = {
        {"ending on a sample: the last is the first", 1, 1, 15, 0.4},
        {"ending between samples", 1, 0.95, 15, 0.5},
    };
    const reef::test::TempDir scratch;
    const std::string folder = scratch.path() + "/";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string still = folder + "end.glb";
        ASSERT_EQ(commandLine({"--export", still, "--time", decimal(c.time + c.duration)}).exitCode,
                  std::optional<int>(0));
        MeshFileContents end;
        ASSERT_EQ(thalorin::test::readMeshFile(still, end), "");

        // Seam and largest unblended step of the looped file, then of the plain one.
        double seam[2] = {0, 0};
        double step[2] = {0, 0};
        for (const bool looped : {true, false}) {
            SCOPED_TRACE(looped ? "looped" : "plain");
            const std::string animated = folder + "loop.glb";
            std::vector<std::string> words = {"--export", animated, "--duration",
                                              decimal(c.duration), "--fps", decimal(c.fps),
                                              "--time", decimal(c.time)};
            if (looped) {
                words.insert(words.end(), {"--loop", decimal(c.loop)});
            }
            const Outcome written = commandLine(words);
            ASSERT_EQ(written.exitCode, std::optional<int>(0)) << written.errors;
            EXPECT_EQ(written.errors, "");
            const GltfPoser poser(animated);
            ASSERT_EQ(poser.error(), "");
            const std::vector<double> keys = poser.keyTimes("sway");
            ASSERT_EQ(keys.size(), size_t(std::floor(c.duration * c.fps + 1e-6)) + 1);
            EXPECT_LT(poser.largestKeyTurn("sway"), 45.0);

            std::vector<PosedMesh> poses;
            for (double key : keys) {
                poses.push_back(joined(poser.pose("sway", key)));
            }
            if (looped) {
                Largest largest;
                compare(
                    poses.front(), end, "tentacles", [](size_t) { return false; }, largest);
                EXPECT_LE(largest.position, 1e-3);
                EXPECT_LE(largest.normal, 1e-3);
            }
            for (size_t k = 1; k < keys.size(); ++k) {
                if (keys[k - 1] >= c.loop - 1e-9) {
                    step[looped ? 0 : 1] =
                        std::max(step[looped ? 0 : 1], largestMove(poses[k - 1], poses[k]));
                }
            }
            seam[looped ? 0 : 1] = largestMove(poses.back(), poses.front());
        }
        std::printf("[ seam     ] %s: looped %.3g (steps up to %.3g), plain %.3g (steps up to %.3g)\n",
                    c.name, seam[0], step[0], seam[1], step[1]);
        EXPECT_GT(step[0], 0.0);
        EXPECT_LE(seam[0], 3 * step[0]);
        EXPECT_GT(seam[1], 3 * step[1]);
    }
}

// A long animation's poses are read back from the spool a block of joints at
// a time: 2501 samples of 52 tentacles' 22 joints (70 KB a joint) come in
// five blocks of 16 MB. The first joints of the first block and the last of
// the last, at the first, a middle and the last sample, are the static
// export's at their times.
TEST(AnimatedExport, PosesReadBackInBlocksAreTheirOwn) {
    const reef::test::TempDir scratch;
    const std::string folder = scratch.path() + "/";
    const std::string animated = folder + "long.glb";
    const Outcome written = commandLine({"--export", animated, "--duration", "10", "--fps", "250"});
    ASSERT_EQ(written.exitCode, std::optional<int>(0)) << written.errors;
    const GltfPoser poser(animated);
    ASSERT_EQ(poser.error(), "");
    ASSERT_EQ(poser.keyTimes("sway").size(), 2501u);
    for (const double time : {0.0, 5.0, 10.0}) {
        SCOPED_TRACE(time);
        const std::string still = folder + "still.glb";
        ASSERT_EQ(commandLine({"--export", still, "--time", decimal(time)}).exitCode,
                  std::optional<int>(0));
        MeshFileContents file;
        ASSERT_EQ(thalorin::test::readMeshFile(still, file), "");
        const std::vector<PosedMesh> posed = poser.pose("sway", time);
        Largest largest;
        compare(
            joined(posed), file, "tentacles", [](size_t) { return false; }, largest);
        EXPECT_LE(largest.position, 1e-3);
        EXPECT_LE(largest.normal, 1e-3);
    }
}

// What an importer makes one armature and one action of: one skin whose
// joints are all the children of one root node of the scene, and nothing
// else; one skinned mesh node beside it, at the scene's root without a
// transform; one animation whose channels move only those joints. Every
// primitive shows its colours through the one material.
TEST(AnimatedExport, OneSkinUnderOneRootAndOneAnimation) {
    const reef::test::TempDir scratch;
    const std::string path = scratch.path() + "/rig.glb";
    const Outcome written = commandLine({"--export", path, "--duration", "0.1"});
    ASSERT_EQ(written.exitCode, std::optional<int>(0)) << written.errors;
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string error, warning;
    ASSERT_TRUE(loader.LoadBinaryFromFile(&gltf, &error, &warning, path)) << error;

    ASSERT_EQ(gltf.skins.size(), 1u);
    const tinygltf::Skin& skin = gltf.skins[0];
    EXPECT_EQ(skin.joints.size(), 52u * 22u);
    ASSERT_EQ(gltf.scenes.size(), 1u);
    const std::vector<int>& roots = gltf.scenes[0].nodes;
    ASSERT_NE(std::find(roots.begin(), roots.end(), skin.skeleton), roots.end());
    const tinygltf::Node& root = gltf.nodes.at(size_t(skin.skeleton));
    EXPECT_EQ(root.children, skin.joints);
    EXPECT_TRUE(root.translation.empty() && root.rotation.empty() && root.scale.empty() &&
                root.matrix.empty());
    for (int joint : skin.joints) {
        EXPECT_TRUE(gltf.nodes.at(size_t(joint)).children.empty()) << "joint " << joint;
    }

    std::vector<int> skinned;
    for (int node : roots) {
        if (gltf.nodes.at(size_t(node)).skin >= 0) {
            skinned.push_back(node);
        }
    }
    ASSERT_EQ(skinned.size(), 1u);
    const tinygltf::Node& tentacles = gltf.nodes[size_t(skinned[0])];
    EXPECT_EQ(tentacles.name, "tentacles");
    EXPECT_TRUE(tentacles.translation.empty() && tentacles.rotation.empty() &&
                tentacles.scale.empty() && tentacles.matrix.empty());
    EXPECT_EQ(gltf.meshes.size(), 2u);  // the body and the tentacles

    ASSERT_EQ(gltf.animations.size(), 1u);
    EXPECT_EQ(gltf.animations[0].name, "sway");
    const std::set<int> joints(skin.joints.begin(), skin.joints.end());
    std::set<int> moved;
    for (const tinygltf::AnimationChannel& channel : gltf.animations[0].channels) {
        ASSERT_EQ(joints.count(channel.target_node), 1u) << "node " << channel.target_node;
        moved.insert(channel.target_node);
    }
    EXPECT_EQ(moved, joints);

    ASSERT_EQ(gltf.materials.size(), 1u);
    for (const tinygltf::Mesh& mesh : gltf.meshes) {
        ASSERT_EQ(mesh.primitives.size(), 1u) << mesh.name;
        EXPECT_EQ(mesh.primitives[0].material, 0) << mesh.name;
    }
}

// --units scales every length a file holds, in every format: the default
// model, some 315 units tall, stands 0.2 to 0.5 m tall in metres.
TEST(AnimatedExport, LengthsInTheUnitAsked) {
    const reef::test::TempDir scratch;
    const struct {
        const char* units;
        double scale;
    } units[] = {{"m", 0.001}, {"cm", 0.1}};
    for (const char* extension : {".glb", ".gltf", ".ply", ".obj"}) {
        const std::string plain = scratch.path() + "/plain" + extension;
        ASSERT_EQ(commandLine({"--export", plain}).exitCode, std::optional<int>(0));
        MeshFileContents model;
        ASSERT_EQ(thalorin::test::readMeshFile(plain, model), "");
        for (const auto& u : units) {
            SCOPED_TRACE(std::string(u.units) + " as " + extension);
            const std::string path = scratch.path() + "/scaled" + extension;
            const Outcome outcome = commandLine({"--export", path, "--units", u.units});
            ASSERT_EQ(outcome.exitCode, std::optional<int>(0)) << outcome.errors;
            MeshFileContents file;
            ASSERT_EQ(thalorin::test::readMeshFile(path, file), "");
            ASSERT_EQ(file.positions.size(), model.positions.size());
            float low = INFINITY, high = -INFINITY;
            for (size_t v = 0; v < file.positions.size(); ++v) {
                const reef::Vec3f& p = file.positions[v];
                const reef::Vec3f& m = model.positions[v];
                // A float's rounding of the product, on a model 400 units across.
                const double tolerance = 400 * u.scale * 1e-7;
                ASSERT_NEAR(p.x, m.x * u.scale, tolerance) << "vertex " << v;
                ASSERT_NEAR(p.y, m.y * u.scale, tolerance) << "vertex " << v;
                ASSERT_NEAR(p.z, m.z * u.scale, tolerance) << "vertex " << v;
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
            EXPECT_EQ(file.normals, model.normals);
            EXPECT_EQ(file.indices, model.indices);
            if (u.scale == 0.001) {
                EXPECT_GT(high - low, 0.2f);
                EXPECT_LT(high - low, 0.5f);
            }
        }
    }
}

// The line that says what was written counts one sample as one, and gives
// the span to at most three decimals: 100.15 - 100.1 is 0.04999999999999716
// in doubles.
TEST(AnimatedExport, TheLineSaysWhatWasWritten) {
    const reef::test::TempDir scratch;
    const std::string bare = scratch.path() + "/bare.json";
    std::ofstream(bare) << R"({"format": "thalorin-preset", "values": {"Hair in line": 0}})";
    const std::string path = scratch.path() + "/said.glb";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {"one sample", {"--duration", "0.01"}, "1 sample over 0 s"},
        {"a span in three decimals",
         {"--time", "100.1", "--duration", "0.05", "--fps", "20"},
         "2 samples over 0.05 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = {"--export", path, "--preset", bare};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        const Outcome outcome = commandLine(words);
        EXPECT_EQ(outcome.exitCode, std::optional<int>(0)) << outcome.errors;
        EXPECT_EQ(
            outcome.output,
            "Wrote " + path + ": body 1684 vertices, 0 tentacles of 0 vertices, " + c.said + "\n");
    }
}

// Stepping to --time and sampling show their progress once they take more
// than a second, here on a clock that moves 0.3 s each time it is read: a
// plain line a second, each part's last state at its end.
TEST(AnimatedExport, LongSteppingShowsItsProgress) {
    const reef::test::TempDir scratch;
    const std::string bare = scratch.path() + "/bare.json";
    std::ofstream(bare) << R"({"format": "thalorin-preset", "values": {"Hair in line": 0}})";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* lastLines;
    } cases[] = {
        {"a mesh at 2 s", {"--time", "2"}, "Stepping to 2.0 s: 100 %\n$"},
        // 4 samples from 2 s, 2 ticks apart.
        {"an animation from 2 s",
         {"--time", "2", "--duration", "0.1"},
         "Stepping to 2.0 s: 100 %\nsample [0-9] of 4, [0-9.]+ samples/s, [0-9]+ s left\n"
         "(sample [0-9] of 4, [0-9.]+ samples/s, [0-9]+ s left\n)*"
         "sample 4 of 4, [0-9.]+ samples/s, 0 s left\n$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = {"--export", scratch.path() + "/stepped.glb",
                                          "--preset", bare};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        double now = 0;
        const Outcome outcome = commandLine(words, [&now] { return now += 0.3; });
        EXPECT_EQ(outcome.exitCode, std::optional<int>(0)) << outcome.errors;
        EXPECT_TRUE(std::regex_search(outcome.errors, std::regex("^Stepping to 2.0 s: [0-9]+ %\n")))
            << outcome.errors;
        EXPECT_TRUE(std::regex_search(outcome.errors, std::regex(c.lastLines))) << outcome.errors;
    }
}

// The size the limit judges is at least the file's and not much above it:
// the buffer to the byte (base64 in a .gltf) but for the flat triangles the
// file leaves out, and the JSON with every number at its longest (a float 24
// characters, where most take 19 to 21): 2 % and 0.4 KB a joint at most.
TEST(AnimatedExport, TheSizeLimitHoldsForTheFileWritten) {
    const struct {
        const char* name;
        const char* extension;
        thalorin::io::MeshFormat format;
        const char* duration;
        size_t samples;
    } cases[] = {
        {"10 s as .glb", ".glb", thalorin::io::MeshFormat::Glb, "10", 301},
        {"10 s as .gltf", ".gltf", thalorin::io::MeshFormat::Gltf, "10", 301},
        {"one sample as .gltf", ".gltf", thalorin::io::MeshFormat::Gltf, "0.01", 1},
    };
    thalorin::model::AnemoneModel model;
    thalorin::model::AnemoneSettings look;
    model.rebuild(look);
    const reef::test::TempDir scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.path() + "/sized" + c.extension;
        const Outcome outcome = commandLine({"--export", path, "--duration", c.duration});
        ASSERT_EQ(outcome.exitCode, std::optional<int>(0)) << outcome.errors;
        const double written = double(boost::filesystem::file_size(path));
        const double estimate = thalorin::io::swayFileBytes(model, c.samples, c.format);
        EXPECT_GE(estimate, written);
        EXPECT_LE(estimate, written * 1.02 + 400.0 * 52 * 22);  // 52 tentacles of 22 joints
    }
}

}  // namespace
