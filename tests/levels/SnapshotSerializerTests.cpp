/*
 * Checks that a battle survives being saved and loaded: a source world is captured, turned into
 * JSON text, read back and restored into a second world. Both worlds share one serializer, so any
 * difference comes from the snapshot and not from the setup. Some tests skip the capture and
 * restore a record filled in by hand, which reaches values a live battle would not easily give.
 * The last test leaves the worlds alone and checks the size and name limits on the snapshot data
 * itself.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/BuildingObstacleEntity.h"
#include "ai/CristalBorderEntity.h"
#include "ai/LichEntity.h"
#include "ai/MonsterKinds.h"
#include "ai/NavGridManager.h"
#include "ai/PathfinderGBFS.h"
#include "ai/PortalEntity.h"
#include "ai/TargetHouseEntity.h"
#include "ai/WhispEntity.h"
#include "ai/WhispGroupEntity.h"
#include "ai/WhispsJoiningEntity.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "combat/CreepBuffSlow.h"
#include "combat/PassiveSkillCalculator.h"
#include "engine/platform/Json.h"
#include "levels/BattleSnapshotSerializer.h"
#include "levels/SnapshotLimits.h"
#include "simulation/WorldModel.h"
#include "../support/BattleTestSupport.h"

namespace gv {
namespace {

// The helpers are handed to the serializer by address, so they must outlive it and both worlds.
// Members are destroyed in reverse order of declaration, so the worlds go first; keep them last
// when adding a member.
class SnapshotSerializerTest : public test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        for (WorldModel* w : {&source, &target}) w->SnapshotSerializer = &serializer;
    }
    // Capture from the source world, through JSON text, into the target world.
    BattleSnapshotData RoundTrip() {
        // Returns the snapshot as captured, not the one read back, so a test can compare what was
        // stored with what the target made of it. The parse check is an EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        BattleSnapshotData snap = source.CaptureSnapshot();
        BattleSnapshotData read;
        EXPECT_TRUE(engine::JsonFromText(engine::JsonToText(snap), read));
        target.RestoreSnapshot(&read);
        return snap;
    }
    // The world and the caller share the house, so a test can go on changing it after it has been
    // added.
    std::shared_ptr<TargetHouseEntity> AddHouse(WorldModel& w, int id, float x) {
        auto h = std::make_shared<TargetHouseEntity>("h_tower1", 60.f, 80.f, &calc, 5);
        h->Id = id;
        h->X = x;
        h->Y = 0.2f;
        w.TargetHouses.push_back(h);
        return h;
    }

    PassiveSkillCalculator calc{nullptr, nullptr, nullptr, nullptr};
    NavGridManager grid;
    PathfinderGBFS pathfinder{&grid};
    ActiveSpellEffectsSim effects{&calc};
    BattleSnapshotSerializer serializer{&calc, &grid, &pathfinder, &effects, nullptr};
    WorldModel source;
    WorldModel target;
};

TEST_F(SnapshotSerializerTest, HousesComeBackUnlessNoneWasStoredAndDestroyedOnesStayGone) {
    AddHouse(target, 1, 0.3f);
    BattleSnapshotData empty;
    target.RestoreSnapshot(&empty);
    ASSERT_EQ(target.TargetHouses.size(), 1u) << "no house records: the level's houses stay";

    // The ids differ from the house with id 1 already in the target, so the checks below can tell
    // a replaced list from an untouched one.
    auto kept = AddHouse(source, 4, 0.6f);
    kept->Hp = 33.f;
    kept->ActivateIceShield(90, 0.5f, 0.01f);
    auto fallen = AddHouse(source, 5, 0.8f);
    fallen->IsDestroyed = true;
    const BattleSnapshotData snap = RoundTrip();
    // The destroyed house is still written, with its flag set; it is the restore that leaves it
    // out. Two records therefore give one house, and the target's old house is gone as well.
    ASSERT_EQ(snap.targetHouses.size(), 2u);
    EXPECT_TRUE(snap.targetHouses[1].isDestroyed);
    ASSERT_EQ(target.TargetHouses.size(), 1u);
    auto& house = dynamic_cast<TargetHouseEntity&>(*target.TargetHouses[0]);
    EXPECT_EQ(house.Id, 4);
    EXPECT_FLOAT_EQ(house.Hp, 33.f);
    EXPECT_EQ(house.IceShieldRemainingTicks, 90);
    EXPECT_EQ(house.DamageStateCount(), 5);  // "h_tower1" from the default table
}

TEST_F(SnapshotSerializerTest, BuildingsAreReplacedByTheRecordsAndKeepTheirKindRules) {
    // This portal must disappear: if the restore added to the list instead of replacing it, the
    // target would end with four buildings and the indexes below would be off by one.
    target.Buildings.push_back(std::make_shared<PortalEntity>(0.5f, 0.8f, LevelBiomeType::Human, &calc, 0));
    auto mill = std::make_shared<BuildingObstacleEntity>("h_mill", 40.f, 40.f, false, 0, 2);
    mill->Id = 3;
    auto border = std::make_shared<CristalBorderEntity>(0.4f, 0.5f);
    border->Id = 6;
    // Hp differs from MaxHp, so a border rebuilt at full strength would be noticed.
    border->MaxHp = 25.f;
    border->Hp = 10.f;
    auto portal = std::make_shared<PortalEntity>(0.7f, 0.8f, LevelBiomeType::Human, &calc, 1);
    portal->Id = 7;
    portal->Hp = 12.f;
    source.Buildings = {mill, border, portal};
    RoundTrip();
    ASSERT_EQ(target.Buildings.size(), 3u);
    EXPECT_EQ(target.Buildings[0]->AnimPlayMode, AnimPlayMode::Loop) << "a mill always turns";
    auto* restoredBorder = dynamic_cast<CristalBorderEntity*>(target.Buildings[1].get());
    ASSERT_NE(restoredBorder, nullptr);
    EXPECT_TRUE(restoredBorder->IsFinishedGrowing());
    EXPECT_FLOAT_EQ(restoredBorder->Hp, 10.f);
    auto* restoredPortal = dynamic_cast<PortalEntity*>(target.Buildings[2].get());
    ASSERT_NE(restoredPortal, nullptr);
    EXPECT_EQ(restoredPortal->Id, 7);
    EXPECT_FLOAT_EQ(restoredPortal->Hp, 12.f);

    // Houses follow the opposite rule: with no house records the target keeps the ones it has,
    // while an empty building list clears them.
    source.Buildings.clear();
    RoundTrip();
    EXPECT_TRUE(target.Buildings.empty()) << "an empty list leaves no building, portals included";
}

TEST_F(SnapshotSerializerTest, WhispGroupsComeBackAfterTheirMembersAndJoinedWhispsWithDefaultElements) {
    std::vector<std::shared_ptr<WhispEntity>> members;
    for (auto e : {ElementType::Fire, ElementType::Ice, ElementType::Death}) {
        auto w = std::make_shared<WhispEntity>(0, e, &calc, true, &grid, &pathfinder);
        // The size is read before the push, so the members get the ids 10, 11 and 12.
        w->Id = static_cast<int32_t>(10 + members.size());
        members.push_back(w);
        source.Creeps.push_back(w);
    }
    auto group = std::make_shared<WhispGroupEntity>(0, &calc, members, &grid, &pathfinder);
    group->Id = 20;
    group->OrbitAngleDeg = 45.f;
    auto lonely = std::make_shared<WhispGroupEntity>(0, &calc, std::vector<std::shared_ptr<WhispEntity>>{}, &grid,
                                                     &pathfinder);
    lonely->Id = 21;
    // The source order is now 20, 10, 11, 12, 21. The target must hold the three whisps first and
    // then the two groups, because a group can only be linked to members that already exist.
    source.Creeps.insert(source.Creeps.begin(), group);  // a group may stand before its members
    source.Creeps.push_back(lonely);
    RoundTrip();
    EXPECT_EQ(members[0]->GroupId, 20) << "the capture tells each member its group";
    ASSERT_EQ(target.Creeps.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_NE(dynamic_cast<WhispEntity*>(target.Creeps[static_cast<size_t>(i)].get()), nullptr);
    auto* g = dynamic_cast<WhispGroupEntity*>(target.Creeps[3].get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Id, 20);
    EXPECT_FLOAT_EQ(g->OrbitAngleDeg, 45.f);
    ASSERT_EQ(g->Members.size(), 3u);
    // This compares pointers: the group must hold the very whisps in the world's list, not copies
    // that would move and take damage on their own.
    EXPECT_EQ(g->Members[0], target.Creeps[0]);
    EXPECT_TRUE(dynamic_cast<WhispGroupEntity&>(*target.Creeps[4]).Members.empty());

    BattleSnapshotData snap;
    // The record gives only a class and an archetype and names no elements, so the restore has to
    // fill in the three constituents itself, with element values 1, 2 and 3.
    CreepSnapshotData joined;
    joined.creepClass = "WhispsJoiningEntity";
    joined.archetype = 5;
    snap.creeps.push_back(joined);
    target.RestoreSnapshot(&snap);
    ASSERT_EQ(target.Creeps.size(), 1u);
    auto& j = dynamic_cast<WhispsJoiningEntity&>(*target.Creeps[0]);
    ASSERT_EQ(j.ConstituentCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<int>(j.Constituents()[static_cast<size_t>(i)]->ElementType), i + 1);
}

TEST_F(SnapshotSerializerTest, ABossKeepsItsStoredHitPointsItsAuraAndItsSlow) {
    auto boss = std::make_shared<DestroyerMonsterEntity>(1, &calc, &grid, &pathfinder);
    boss->Id = 9;
    boss->ApplyBossAura(BossAuraTier::Aura2, &source);
    // Hit points are set after the aura, so nothing the aura does to them can alter the 40 of 60
    // expected after the restore. The same order matters there: stored values must win over the
    // re-applied aura.
    boss->MaxHp = 60.f;
    boss->Hp = 40.f;
    boss->Buffs.ApplyBuff(std::make_shared<CreepBuffSlow>(1.5f, 100), boss.get(), &source);
    source.Creeps.push_back(boss);
    RoundTrip();
    ASSERT_EQ(target.Creeps.size(), 1u);
    auto& c = dynamic_cast<CreepEntity&>(*target.Creeps[0]);
    EXPECT_NE(dynamic_cast<DestroyerMonsterEntity*>(&c), nullptr);
    EXPECT_EQ(c.BossTier, BossAuraTier::Aura2);
    EXPECT_FLOAT_EQ(c.Hp, 40.f);
    EXPECT_FLOAT_EQ(c.MaxHp, 60.f);
    EXPECT_TRUE(c.HasProperty(EntityPropertyFlags::IsBoss));
    EXPECT_TRUE(c.Buffs.HasBuff(BuffType::None)) << "the boss aura is re-applied";
    EXPECT_TRUE(c.Buffs.HasBuff(BuffType::Slow));
    EXPECT_EQ(c.BiomeAct, 1);
}

TEST_F(SnapshotSerializerTest, LichTiersAreClampedAndShotAndHazardEntriesAreIgnored) {
    BattleSnapshotData snap;
    // Tiers beyond either end are pulled to the nearest one: 7 becomes Boss and 0 becomes Normal.
    SummonerSnapshotData high, low;
    high.lichTier = 7;
    high.entityId = 3;
    high.lifeRemainingTicks = 100;
    low.lichTier = 0;
    snap.summoners = {high, low};
    target.RestoreSnapshot(&snap);
    ASSERT_EQ(target.Summoners.size(), 2u);
    EXPECT_EQ(dynamic_cast<LichEntity&>(*target.Summoners[0]).Tier, LichTier::Boss);
    EXPECT_EQ(dynamic_cast<LichEntity&>(*target.Summoners[0]).RemainingLifeTicks, 100);
    EXPECT_EQ(dynamic_cast<LichEntity&>(*target.Summoners[1]).Tier, LichTier::Normal);

    AddHouse(source, 1, 0.5f);
    // A live shot is put into the source to show that the capture leaves it out, not merely that
    // there was none to write.
    source.Shoots.push_back(test::MakeProbe());
    const std::string text = engine::JsonToText(source.CaptureSnapshot());
    // The search matches the exact spacing of the JSON writer, so a change of its format breaks
    // these two checks.
    EXPECT_NE(text.find("\"shoots\": []"), std::string::npos);
    EXPECT_NE(text.find("\"challengeHazards\": []"), std::string::npos);
    // The capture never writes such entries, so they are added to the parsed JSON by hand. Reading
    // them must succeed, and the restore must then pass over them while still bringing back the
    // house.
    engine::Json json = engine::Json::parse(text);
    json["shoots"] = engine::Json::array({{{"entityId", 5}, {"x", 0.5}}});
    json["challengeHazards"] = engine::Json::array({{{"hazardClass", "ChLavaBallEntity"}}});
    BattleSnapshotData withEntries;
    ASSERT_TRUE(engine::JsonFromText(json.dump(), withEntries));
    target.RestoreSnapshot(&withEntries);
    EXPECT_TRUE(target.Shoots.empty());
    EXPECT_TRUE(target.OtherObjects.empty());
    EXPECT_EQ(target.TargetHouses.size(), 1u);
}

TEST_F(SnapshotSerializerTest, SnapshotsOutsideTheLimitsAreRefused) {
    // A level id is enough to be accepted. Each case below starts from a copy of this record, so
    // its refusal comes from the one thing that case spoils.
    BattleSnapshotData ok;
    ok.levelId = "h_3";
    EXPECT_TRUE(SnapshotLimits::IsAcceptable(ok));
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(BattleSnapshotData&);
    };
    // The sizes are taken from SnapshotLimits plus one, so the cases follow the limits when those
    // change. The queue value of 2000000000 still fits in 32 bits, so it has to be refused by a
    // limit and not by an overflow.
    const Case cases[] = {
        {"path in level id", [](BattleSnapshotData& s) { s.levelId = "../h_3"; }},
        {"empty level id", [](BattleSnapshotData& s) { s.levelId.clear(); }},
        {"huge queue record", [](BattleSnapshotData& s) { s.waves.remainingQueue.push_back({1, 0, 0, 2000000000}); }},
        {"too many creeps", [](BattleSnapshotData& s) { s.creeps.resize(SnapshotLimits::MaxCreeps + 1); }},
        {"too many buffs", [](BattleSnapshotData& s) {
             s.creeps.resize(1);
             s.creeps[0].buffs.resize(SnapshotLimits::MaxBuffsPerCreep + 1);
         }},
        {"oversized group", [](BattleSnapshotData& s) {
             CreepSnapshotData w;
             w.isInGroup = true;
             w.whispGroupId = 4;
             s.creeps.assign(SnapshotLimits::MaxGroupMembers + 1, w);
         }},
    };
    for (const Case& c : cases) {
        BattleSnapshotData s = ok;
        c.spoil(s);
        std::string reason;
        // The reason is optional for the caller, as the first check of the test shows, but a
        // refusal must fill it in when it is asked for.
        EXPECT_FALSE(SnapshotLimits::IsAcceptable(s, &reason)) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
    }
}

}  // namespace
}  // namespace gv
