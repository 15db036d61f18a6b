/*
 * Plays a seeded battle with scripted input three times, twice through the driver and once through
 * a bare runner, and demands the same result line and snapshot text from all three. The first run
 * also counts the world's events and checks the view mirror every frame through the onFrame hook.
 * Its record is the reference for the other two, so it must come first, and Restart rebuilds the
 * fixture between runs.
 */
#include <gtest/gtest.h>

#include <map>

#include "CombatDriverFixture.h"
#include "combat_view/EntityViewBase.h"
#include "combat_view/IceTowerView.h"
#include "combat_view/LichView.h"
#include "combat_view/MeteorView.h"
#include "combat_view/MonsterView.h"
#include "simulation/WorldModel.h"

namespace gv::test {
namespace {

// Both ways of playing reseed with this right before Play, so random draws made while the driver
// or runner was being built cannot shift the battle.
constexpr int64_t Seed = 7;
constexpr int64_t MaxFrames = 60 * 60 * 4;
constexpr int64_t SnapshotTick = 1500;

// What the player's gestures made the battle do, counted from the world's own events.
struct CastCounts {
    std::map<SpellSlotType, int> casts;
    int channels = 0, schoolSwitches = 0, orbs = 0;
};

class CombatDriverReplayTest : public CombatDriverFixture {
protected:
    // Runs the fixture's teardown and setup by hand inside one test, then learns the schools again
    // so that a replay starts from the same skills as the first run.
    void Restart() {
        TearDown();
        SetUp();
        LearnEverySchool();
    }

    // The handlers keep a reference to counts, so it must outlive the battle being counted.
    void CountEvents(WorldModel& world, CastCounts& counts) {
        world.Events.OnSpellCast.Subscribe([&counts](MagicSchool, SpellSlotType slot, float, float, float) { ++counts.casts[slot]; });
        world.Events.OnChannelStarted.Subscribe([&counts](MagicSchool, float, float, float) { ++counts.channels; });
        world.Events.OnSchoolSwitched.Subscribe([&counts](MagicSchool, MagicSchool) { ++counts.schoolSwitches; });
        world.Events.OnOrbLaunched.Subscribe([&counts](bool, float, float, float, float) { ++counts.orbs; });
    }

    // Each tick every living entity has exactly one active view.
    void CheckViews(const CombatSceneController& driver) {
        const WorldModel& world = *driver.World();
        const auto& views = driver.ViewMirror().Views();
        size_t living = 0;
        for (const EntityList* list : {&world.TargetHouses, &world.Buildings, &world.Creeps, &world.Summoners,
                                       &world.Shoots, &world.OtherObjects})
            for (const auto& m : *list) {
                // Hidden entities are not counted, so a view kept for one would show up as a size
                // mismatch below.
                if (!m || m->IsDestroyed || !m->IsVisible) continue;
                ++living;
                const auto it = views.find(m->Id);
                if (it == views.end() || !it->second.View || !it->second.View->GetGameObject()->ActiveInHierarchy())
                    ++viewFaults;
            }
        // Catches surplus views: with 5 living entities and 6 views the loop above finds nothing
        // wrong, but the sizes differ.
        if (views.size() != living) ++viewFaults;
        for (const auto& [id, entry] : views) {
            // Added again each frame, so the list's size counts views times frames, not distinct
            // views.
            seenViews.push_back(entry.View);
            // The living kinds must be shown by their own view class, not placed as a stand-in.
            EntityViewBase* view = entry.View.Get();
            using K = CombatViewMirror::ModelKind;
            switch (entry.Kind) {
                case K::Creep:
                    ++creepViewTicks;
                    if (dynamic_cast<MonsterView*>(view) == nullptr) ++viewFaults;
                    break;
                case K::Lich:
                    ++lichViewTicks;
                    if (dynamic_cast<LichView*>(view) == nullptr) ++viewFaults;
                    break;
                case K::IceTower:
                    if (dynamic_cast<IceTowerView*>(view) == nullptr) ++viewFaults;
                    break;
                case K::Meteor:
                    if (dynamic_cast<MeteorView*>(view) == nullptr) ++viewFaults;
                    break;
                default: break;
            }
        }
    }

    bool checkViews = false;
    int viewFaults = 0;
    int creepViewTicks = 0, lichViewTicks = 0;
    std::vector<engine::Ref<EntityViewBase>> seenViews;
    CombatSceneController* lastDriver = nullptr;

    // Faults and counts gather in members while the battle plays, and lastDriver stays set so that
    // the test can start another battle on the same driver.
    BattleRecord PlayThroughDriver(CastCounts* counts = nullptr) {
        CombatSceneController* driver = MakeDriver();
        lastDriver = driver;
        MathUtils::SetRandomSeed(static_cast<int>(Seed));
        onFrame = [&](int64_t frame) {
            if (frame == 0 && counts != nullptr) CountEvents(*driver->World(), *counts);
            if (checkViews) CheckViews(*driver);
        };
        // The session is handed over as a callable, so it is looked up when Play asks and not at
        // this point.
        BattleRecord record = Play([driver] { return driver->Session(); }, MaxFrames, SnapshotTick);
        // The hook refers to this call's locals and must not outlive it.
        onFrame = nullptr;
        return record;
    }

    BattleRecord PlayBare() {
        auto* bare = engine::GameObject::Create("Bare")->AddComponent<BareBattleRunner>();
        MathUtils::SetRandomSeed(static_cast<int>(Seed));
        return Play([bare] { return bare->session.get(); }, MaxFrames, SnapshotTick);
    }
};

TEST_F(CombatDriverReplayTest, TheMouseWinsTheFirstBattleAndTheSameInputReplaysItExactlyWithOrWithoutPresentation) {
    LearnEverySchool();
    CastCounts counts;
    checkViews = true;
    const BattleRecord first = PlayThroughDriver(&counts);
    checkViews = false;
    EXPECT_EQ(viewFaults, 0);
    EXPECT_GT(seenViews.size(), 100u);
    // Monsters walked the field with their own views for most of the battle.
    EXPECT_GT(creepViewTicks, 1000);
    // The next battle takes the place of this one: no view of the finished battle stays shown
    // unless the new battle rented it again.
    lastDriver->StartBattleSession("h_2", GameMode::Normal, nullptr);
    // A view may be gone, still rented or returned. Those returned must be hidden, and the rented
    // ones are recognised by pointer in the new battle's mirror.
    for (const auto& view : seenViews) {
        if (!view) continue;
        bool reused = false;
        for (const auto& [id, entry] : lastDriver->ViewMirror().Views()) reused = reused || entry.View.Get() == view.Get();
        if (!reused) {
            EXPECT_FALSE(view->GetGameObject()->ActiveInHierarchy());
        }
    }
    seenViews.clear();
    // Copied by value before Restart runs setup again.
    const ScriptedMouse gestures = mouseCounts;
    EXPECT_NE(first.resultLine.find("\"victory\":true"), std::string::npos) << first.resultLine;
    // Without this, two empty snapshots would compare equal below and prove nothing.
    ASSERT_FALSE(first.snapshotText.empty());
    // Every kind of gesture reached the battle through the driver's input path.
    EXPECT_GT(gestures.Flicks, 0);
    EXPECT_GT(counts.casts[SpellSlotType::Spell1], 10);
    EXPECT_GT(counts.channels, 0);
    EXPECT_GT(counts.schoolSwitches, 0);
    EXPECT_GT(counts.casts[SpellSlotType::Ultimate1], 0);
    EXPECT_GT(gestures.Orbs, 0);

    Restart();
    const BattleRecord again = PlayThroughDriver();
    EXPECT_EQ(again.resultLine, first.resultLine);
    EXPECT_EQ(again.snapshotText, first.snapshotText);

    Restart();
    const BattleRecord bare = PlayBare();
    EXPECT_EQ(bare.resultLine, first.resultLine);
    EXPECT_EQ(bare.snapshotText, first.snapshotText);
}

}  // namespace
}  // namespace gv::test
