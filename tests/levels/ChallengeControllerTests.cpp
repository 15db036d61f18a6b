/*
 * Runs ConfigureChallenge and FindPairLandmarks on small hand-built worlds and checks what they
 * leave behind. Configuration narrows the spell manager to one school, restarts the challenge
 * delay held by the calculator and puts hazards into the world's OtherObjects. The calculator is
 * shared with the hazards, so a delay changed after placement still reaches the school switcher.
 * Landmark buildings must be in the world before configuration, because hazard positions are
 * derived from them.
 */
#include <memory>

#include <gtest/gtest.h>

#include "ai/BuildingObstacleEntity.h"
#include "ai/NavGridManager.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat/SpellCastManager.h"
#include "levels/ChDeathStatueEntity.h"
#include "levels/ChIceBallsEntity.h"
#include "levels/ChLavaBallEntity.h"
#include "levels/ChMagicSchoolSwitcherEntity.h"
#include "levels/ChallengeController.h"
#include "LevelTestSupport.h"
#include "simulation/WorldModel.h"
#include "../support/BattleTestSupport.h"

namespace gv {
namespace {

using test::MakeLevel;

class ChallengeControllerTest : public test::BattleTest {
protected:
    // Pushes the building straight into the list, with no id and no added-to-world call; the
    // landmark search gets by on key and position.
    void AddBuilding(const char* key, float x, float y) {
        auto b = std::make_shared<BuildingObstacleEntity>(key, 40.f, 40.f, false, 0, 1);
        b->X = x;
        b->Y = y;
        world.Buildings.push_back(b);
    }

    // Declared first because effects and spells take its address; members are destroyed in reverse
    // order, so the calculator outlives both.
    PassiveSkillCalculator calc{nullptr, nullptr, nullptr, nullptr};
    ActiveSpellEffectsSim effects{&calc};
    NavGridManager grid;
    SpellCastManager spells{&calc, &effects, &grid, nullptr};
    WorldModel world;
};

TEST_F(ChallengeControllerTest, FirstTrialsAllowOnlyTheFirstSpellAndSchoolTrialsLockTheirSchool) {
    struct Case {
        const char* id;
        int biome;
        bool firstOnly;
    };
    for (const Case& c : {Case{"ch_i_1", 5, true}, Case{"ch_i_2", 5, false}, Case{"ch_f_1", 4, true}}) {
        // A new manager and world for each case keep one trial's restriction out of the next,
        // while calc carries over.
        SpellCastManager manager(&calc, &effects, &grid, nullptr);
        WorldModel w;
        LevelEntry level = MakeLevel(c.id, c.biome, 3, 0, 50);
        // Twenty steps shrink the delay to about 240 x 0.98^20 = 160, so the 240 expected below
        // proves that ConfigureChallenge restarted it.
        calc.UpdateChallengeWaveDelay(20);
        ChallengeController::ConfigureChallenge(&level, &w, &manager, &calc);
        EXPECT_EQ(manager.RestrictedToFirstSpell, c.firstOnly) << c.id;
        EXPECT_FLOAT_EQ(calc.ChallengeDelayTicks(), 240.f) << "pacing starts again";
        ASSERT_EQ(manager.AllowedSchools().size(), 1u) << c.id;
        EXPECT_EQ(manager.ActiveSchool(), c.biome == 5 ? MagicSchool::Ice : MagicSchool::Fire);
    }

    // Not a challenge: nothing is set up.
    LevelEntry campaign = MakeLevel("h_2", 1, 1, 5, 30);
    // The loop worked on its own managers, so the fixture's spells still has all three schools
    // here and must keep them.
    ChallengeController::ConfigureChallenge(&campaign, &world, &spells, &calc);
    EXPECT_EQ(spells.AllowedSchools().size(), 3u);
    EXPECT_TRUE(world.OtherObjects.empty());
}

TEST_F(ChallengeControllerTest, LandmarksPairUpMirrorOrFallBack) {
    engine::Vec2 l, r;
    // With no matching building, both fallback points come back unchanged.
    ChallengeController::FindPairLandmarks(&world, "ch_f_rock_4", {0.15f, 0.55f}, {0.85f, 0.55f}, l, r);
    EXPECT_FLOAT_EQ(l.x, 0.15f);
    EXPECT_FLOAT_EQ(r.x, 0.85f);
    // A single landmark keeps its own side and its partner is mirrored across the middle: 1 - 0.3
    // = 0.7, at the same y.
    AddBuilding("ch_f_rock_4", 0.3f, 0.6f);
    ChallengeController::FindPairLandmarks(&world, "ch_f_rock_4", {0.15f, 0.55f}, {0.85f, 0.55f}, l, r);
    EXPECT_FLOAT_EQ(l.x, 0.3f);
    EXPECT_FLOAT_EQ(r.x, 0.7f);
    EXPECT_FLOAT_EQ(r.y, 0.6f);
    // The right-hand rock goes in before the left-hand one, so the result must be ordered by x and
    // not by position in the list.
    AddBuilding("ch_f_rock_4", 0.9f, 0.5f);
    AddBuilding("ch_f_rock_4", 0.1f, 0.4f);
    ChallengeController::FindPairLandmarks(&world, "ch_f_rock_4", {0.15f, 0.55f}, {0.85f, 0.55f}, l, r);
    EXPECT_FLOAT_EQ(l.x, 0.1f);
    EXPECT_FLOAT_EQ(r.x, 0.9f);
}

TEST_F(ChallengeControllerTest, EachTrialPlacesItsHazardWithIdsInOrder) {
    AddBuilding("ch_f_rock_4", 0.3f, 0.6f);
    LevelEntry fire = MakeLevel("ch_f_2", 4, 3, 0, 50);
    ChallengeController::ConfigureChallenge(&fire, &world, &spells, &calc);
    ASSERT_EQ(world.OtherObjects.size(), 1u);
    auto* ball = dynamic_cast<ChLavaBallEntity*>(world.OtherObjects[0].get());
    ASSERT_NE(ball, nullptr);
    // The ball's points sit above the landmark by 1.5 x 22 / 800 = 0.04125, which puts the
    // mirrored point at y 0.64125.
    const float lift = 1.5f * 22.f / 800.f;
    EXPECT_FLOAT_EQ(ball->PointA().x, 0.3f);
    EXPECT_FLOAT_EQ(ball->PointB().x, 0.7f);
    EXPECT_FLOAT_EQ(ball->PointB().y, 0.6f + lift);

    WorldModel ice;
    LevelEntry iceLevel = MakeLevel("ch_i_2", 5, 3, 0, 50);
    ChallengeController::ConfigureChallenge(&iceLevel, &ice, &spells, &calc);
    // The ice hazard brings its two balls along. Ids start at 1 in this new world, so the third
    // object has id 3.
    ASSERT_EQ(ice.OtherObjects.size(), 3u);
    EXPECT_NE(dynamic_cast<ChIceBallsEntity*>(ice.OtherObjects[0].get()), nullptr);
    EXPECT_EQ(ice.OtherObjects[2]->Id, 3);

    WorldModel death;
    LevelEntry deathLevel = MakeLevel("ch_d_2", 6, 3, 0, 50);
    ChallengeController::ConfigureChallenge(&deathLevel, &death, &spells, &calc);
    ASSERT_EQ(death.OtherObjects.size(), 2u);
    // The two statues differ in period, 30 and 60 ticks. A reference cast throws on a wrong type,
    // so no null check is needed.
    EXPECT_EQ(dynamic_cast<ChDeathStatueEntity&>(*death.OtherObjects[0]).ShootPeriodTicks(), 30);
    EXPECT_EQ(dynamic_cast<ChDeathStatueEntity&>(*death.OtherObjects[1]).ShootPeriodTicks(), 60);
    // The same manager went through fire and ice before; the latest trial's school replaces the
    // earlier one.
    EXPECT_EQ(spells.ActiveSchool(), MagicSchool::Death);
}

TEST_F(ChallengeControllerTest, TheSchoolSwitcherRestrictsOnPlacementAndThenEveryFourDelays) {
    LevelEntry ultimate = MakeLevel("ch_u_1", 7, 3, 0, 50);
    ChallengeController::ConfigureChallenge(&ultimate, &world, &spells, &calc);
    ASSERT_EQ(world.OtherObjects.size(), 1u);
    auto& switcher = dynamic_cast<ChMagicSchoolSwitcherEntity&>(*world.OtherObjects[0]);
    EXPECT_EQ(switcher.SwitchSerial(), 1);
    ASSERT_EQ(spells.AllowedSchools().size(), 1u);
    EXPECT_EQ(spells.AllowedSchools()[0], switcher.ForcedSchool());
    EXPECT_EQ(spells.ActiveSchool(), switcher.ForcedSchool());
    // Four delays of 240 ticks, the unshortened value.
    EXPECT_EQ(switcher.TicksUntilSwitch(), 960);
    EXPECT_FLOAT_EQ(switcher.Y, 0.52f + 1.5f * 21.33f / 800.f);

    // Shortening the delay leaves the running countdown alone: it still takes all 960 ticks, and
    // the new delay counts from the next switch. The delay is floored before it is multiplied,
    // hence 520 and not 523.
    calc.UpdateChallengeWaveDelay(30);
    for (int i = 0; i < 960; ++i) switcher.UpdatePhysics(&world);
    EXPECT_EQ(switcher.SwitchSerial(), 2);
    EXPECT_EQ(switcher.TicksUntilSwitch(), 520);  // 4 x floor(130.92)
    EXPECT_EQ(spells.ActiveSchool(), switcher.ForcedSchool());
}

}  // namespace
}  // namespace gv
