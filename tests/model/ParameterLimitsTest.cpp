// What a rebuild may build, and what it remembers of the parameters it
// took: the tentacle limit, and the tentacle contacts. The counts a typed
// value is lowered to are checked through the panel in
// tests/reliability/ParameterLimitsTest.cpp. No GL needed.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <limits>

#include "model/AnemoneModel.h"
#include "physics/PhysicsWorld.h"
#include "tests/model/ModelTestUtil.h"

namespace thalorin {
namespace {

// A typed-in huge count is thinned to at most kMaxTentacles (1000) tentacles:
// "Hair in line" becomes the largest value whose layout fits, 389, so the
// lines keep their proportions (389, 260, 195 and 156 tentacles). Past 1000
// lines the last lines are left out.
TEST(ParameterLimits, HugeTentacleCountsAreCapped) {
    ASSERT_EQ(AnemoneModel::kMaxTentacles, 1000u);
    const struct {
        const char* name;
        int32_t hairInLine, lines;
        int32_t firstLine;  // 0 when more lines than tentacles
    } cases[] = {
        {"huge hair in line", std::numeric_limits<int32_t>::max(), 4, 389},
        {"just fits", 389, 4, 389},
        {"one too many", 390, 4, 389},
        {"many lines", 1, std::numeric_limits<int32_t>::max(), 0},
        {"both huge", std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnemoneModel model;
        model.hairInLine = c.hairInLine;
        model.numberOfLines = c.lines;
        model.radialSegments = 3;  // the tube geometry is not what is looked at here
        model.heightSegments = 1;
        model.rebuild();
        const auto& chains = model.getTentacleChains();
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
int linkGroup(const AnemoneModel& model) {
    return model.getTentacleChains()[7].getLink(3).getBroadphaseHandle()->m_collisionFilterGroup;
}

// Like the other shape fields, the switch takes effect at the next rebuild:
// until then the chains keep colliding as they were built, also when one of
// them is put back at rest.
TEST(ParameterLimits, TentacleContactsTakeEffectAtTheNextRebuild) {
    AnemoneModel model;
    model.rebuild();
    ASSERT_TRUE(model.physicsWorld.tentacleContacts());
    ASSERT_EQ(linkGroup(model), btBroadphaseProxy::DefaultFilter);
    const struct {
        const char* name;
        bool contacts;
        int group;
    } steps[] = {
        {"off", false, PhysicsWorld::kLinkGroup},
        {"back on", true, btBroadphaseProxy::DefaultFilter},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const int before = linkGroup(model);
        model.tentacleContacts = s.contacts;
        model.update(model.lastUpdateTime + 0.1f);
        model.getTentacleChain(7).resetToRest();
        EXPECT_EQ(model.physicsWorld.tentacleContacts(), !s.contacts);
        EXPECT_EQ(linkGroup(model), before);

        model.rebuild();
        EXPECT_EQ(model.tentacleContacts, s.contacts);
        EXPECT_EQ(model.physicsWorld.tentacleContacts(), s.contacts);
        EXPECT_EQ(linkGroup(model), s.group);
        model.getTentacleChain(7).resetToRest();
        EXPECT_EQ(linkGroup(model), s.group);
    }
}

}  // namespace
}  // namespace thalorin
