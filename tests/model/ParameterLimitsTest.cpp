// What a rebuild may build, and what it remembers of the parameters it
// took: the tentacle limit, and the tentacle contacts. The counts a typed
// value is lowered to are checked through the panel in
// tests/reliability/ParameterLimitsTest.cpp. No GL needed.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "model/AnemoneModel.h"
#include "physics/PhysicsWorld.h"
#include "tests/model/ModelTestUtil.h"

namespace thalorin::test {
namespace {

// A typed-in huge count is thinned to at most kMaxTentacles (1000) tentacles:
// "Hair in line" becomes the largest value whose layout fits, 389, so the
// lines keep their proportions (389, 260, 195 and 156 tentacles). Past 1000
// lines the last lines are left out.
TEST(ParameterLimits, HugeTentacleCountsAreCapped) {
    ASSERT_EQ(model::AnemoneModel::kMaxTentacles, 1000u);
    const struct {
        const char* name;
        int32_t inLine, lines;
        int32_t firstLine;  // 0 when more lines than tentacles
    } cases[] = {
        {"huge tentacles in line", std::numeric_limits<int32_t>::max(), 4, 389},
        {"just fits", 389, 4, 389},
        {"one too many", 390, 4, 389},
        {"many lines", 1, std::numeric_limits<int32_t>::max(), 0},
        {"both huge", std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model::AnemoneSettings look;
        look.tentacles.inLine = c.inLine;
        look.tentacles.lines = c.lines;
        look.shape.radialSegments = 3;  // the tube geometry is not what is looked at here
        look.shape.heightSegments = 1;
        // With contacts, the touching-pair budget thins these crowded tentacles
        // further (TouchingCapsulesAreHeldToTheBudget): here the layout alone.
        look.tentacles.contacts = false;
        model.rebuild(look);
        const auto& chains = model.tentacleChains();
        ASSERT_EQ(chains.size(), 1000u);
        EXPECT_TRUE(tentaclesFinite(model));
        if (c.firstLine == 0) {
            continue;
        }
        // The second line starts after the first's 389, 30 degrees up the dome.
        EXPECT_NEAR(chains[388].linkCentre(0).y - 200, 22.0f, 0.06f);
        EXPECT_NEAR(chains[389].linkCentre(0).y - 200, 26.3f, 0.06f);
        EXPECT_NEAR(chains[999].linkCentre(0).y - 200, 32.7f, 0.06f);
    }
}

// The group a moving link was added to the world with: the library's
// default with contacts, a group of its own without.
int linkGroup(const model::AnemoneModel& model) {
    return model.tentacleChains()[7].link(3).getBroadphaseHandle()->m_collisionFilterGroup;
}

// Like the other shape fields, the switch takes effect at the next rebuild:
// until then the chains keep colliding as they were built, also when one of
// them is put back at rest.
// The largest value a count can take with the others as they stand, as the
// panel shows it: the figures of the layout above (389, 260, 195 and 156 on
// four lines; 1000 on one), none for lines without tentacles, and the value a
// rebuild holds one more to.
TEST(ParameterLimits, LargestCountsAreWhatARebuildBuilds) {
    const struct {
        const char* name;
        const char* count;
        int32_t inLine, lines;
        bool contacts;
        std::optional<int32_t> largest;  // nullopt: see what the rebuild holds
    } cases[] = {
        {"hair in line, four lines", "Hair in line", 20, 4, false, 389},
        {"hair in line, one line", "Hair in line", 20, 1, false, 1000},
        {"lines without tentacles", "Number of lines", 0, 4, false,
         std::numeric_limits<int32_t>::max()},
        {"hair in line with contacts", "Hair in line", 20, 4, true, std::nullopt},
        {"lines with contacts", "Number of lines", 20, 4, true, std::nullopt},
        {"radial segments", "Radial segments", 20, 4, true, std::nullopt},
        {"height segments", "Height segments", 20, 4, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model::AnemoneSettings look;
        look.tentacles.inLine = c.inLine;
        look.tentacles.lines = c.lines;
        look.tentacles.contacts = c.contacts;
        model.rebuild(look);
        const uint64_t rebuilds = model.rebuildCount();
        const std::optional<int32_t> largest = model.largestCount(c.count, look);
        ASSERT_TRUE(largest);
        EXPECT_EQ(model.rebuildCount(), rebuilds) << "it only plans";
        EXPECT_EQ(look.tentacles.inLine, c.inLine) << "every parameter stays";
        EXPECT_EQ(look.tentacles.lines, c.lines);
        if (c.largest) {
            EXPECT_EQ(*largest, *c.largest);
        }
        if (*largest == std::numeric_limits<int32_t>::max()) {
            continue;
        }
        int32_t& count = std::string(c.count) == "Hair in line"      ? look.tentacles.inLine
                         : std::string(c.count) == "Number of lines" ? look.tentacles.lines
                         : std::string(c.count) == "Radial segments" ? look.shape.radialSegments
                                                                     : look.shape.heightSegments;
        count = *largest;
        model.rebuild(look);
        EXPECT_EQ(model.heldValuesText(), "");
        count = *largest + 1;
        model.rebuild(look);
        EXPECT_EQ(count, *largest);
    }
    model::AnemoneModel model;
    model::AnemoneSettings look;
    EXPECT_FALSE(model.largestCount("num waves", look));
}

TEST(ParameterLimits, TentacleContactsTakeEffectAtTheNextRebuild) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);
    ASSERT_TRUE(model.physicsWorld().tentacleContacts());
    ASSERT_EQ(linkGroup(model), btBroadphaseProxy::DefaultFilter);
    const struct {
        const char* name;
        bool contacts;
        int group;
    } steps[] = {
        {"off", false, physics::PhysicsWorld::kLinkGroup},
        {"back on", true, btBroadphaseProxy::DefaultFilter},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const int before = linkGroup(model);
        look.tentacles.contacts = s.contacts;
        model.update(model.lastUpdateTime() + 0.1f);
        model.tentacleChain(7).resetToRest();
        EXPECT_EQ(model.physicsWorld().tentacleContacts(), !s.contacts);
        EXPECT_EQ(linkGroup(model), before);

        model.rebuild(look);
        EXPECT_EQ(look.tentacles.contacts, s.contacts);
        EXPECT_EQ(model.physicsWorld().tentacleContacts(), s.contacts);
        EXPECT_EQ(linkGroup(model), s.group);
        model.tentacleChain(7).resetToRest();
        EXPECT_EQ(linkGroup(model), s.group);
    }
}

// Pairs of bodies whose bounds overlap in the physics world now.
int overlappingPairs(const model::AnemoneModel& model) {
    return model.physicsWorld()
        .dynamicsWorld()
        ->getBroadphase()
        ->getOverlappingPairCache()
        ->getNumOverlappingPairs();
}

// Capsules of radius and height 1000 on a dome of radius 70: 100 tentacles on
// one line make some 35 000 touching pairs, past kMaxTouchingPairs (10 000).
// With contacts on "Hair in line" gives way until the pairs fit; off, the
// links do not meet and nothing is held. At the default sizes 100 tentacles
// fit as they are.
TEST(ParameterLimits, TouchingCapsulesAreHeldToTheBudget) {
    const struct {
        const char* name;
        int32_t inLine;
        float tentacleSize;
        bool contacts;
        bool held;
    } cases[] = {
        {"crowded, contacts on", 100, 1000.0f, true, true},
        {"crowded, contacts off", 100, 1000.0f, false, false},
        {"default sizes", 100, 0.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model::AnemoneSettings look;
        look.tentacles.lines = 1;
        look.tentacles.inLine = c.inLine;
        if (c.tentacleSize > 0.0f) {
            look.tentacles.radius = c.tentacleSize;
            look.tentacles.height = c.tentacleSize;
        }
        look.tentacles.contacts = c.contacts;
        model.rebuild(look);
        const size_t tentacles = model.tentacleChains().size();
        if (!c.held) {
            EXPECT_EQ(look.tentacles.inLine, c.inLine);
            EXPECT_EQ(tentacles, size_t(c.inLine));
            EXPECT_TRUE(model.heldValues().empty());
            EXPECT_EQ(model.heldValuesText(), "");
            continue;
        }
        EXPECT_LT(look.tentacles.inLine, c.inLine);
        EXPECT_GT(look.tentacles.inLine, 0);
        EXPECT_EQ(tentacles, size_t(look.tentacles.inLine));
        // Besides the pairs of different tentacles: the 10 pairs of one chain's own
        // links, the ball's, and a margin for the world's slightly larger bounds.
        EXPECT_LE(size_t(overlappingPairs(model)),
                  model::AnemoneModel::kMaxTouchingPairs * 11 / 10 + 15 * tentacles);
        ASSERT_EQ(model.heldValues().size(), 1u);
        EXPECT_STREQ(model.heldValues()[0].name, "Hair in line");
        EXPECT_EQ(model.heldValues()[0].asked, 100.0);
        EXPECT_EQ(model.heldValues()[0].built, double(look.tentacles.inLine));
        EXPECT_EQ(model.heldValuesText(), "Held within the model's limits: Hair in line 100 to " +
                                              std::to_string(look.tentacles.inLine));
        // What was held fits: the next rebuild holds nothing.
        model.rebuild(look);
        EXPECT_TRUE(model.heldValues().empty());
        EXPECT_EQ(model.tentacleChains().size(), tentacles);
    }
}

TEST(ParameterLimits, DefaultsAreBuiltAsGiven) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);
    EXPECT_TRUE(model.heldValues().empty());
    EXPECT_EQ(look.tentacles.inLine, 20);
    EXPECT_EQ(look.tentacles.lines, 4);
    EXPECT_EQ(model.tentacleChains().size(), 52u);
}

}  // namespace
}  // namespace thalorin::test
