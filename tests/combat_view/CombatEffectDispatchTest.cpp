// The driver answers the battle's effect requests with the pooled effects: the effect key table,
// the mana siphon, the orb gain popup, the dead land (also when a battle resumes with it running),
// and the static pools of rune circles and resonance popups.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "CombatDriverFixture.h"
#include "ai/MonsterKinds.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "combat/SpellCastManager.h"
#include "combat_view/CombatViewPoolManager.h"
#include "core/ISaveService.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "simulation/ExplosionProbeData.h"
#include "simulation/FixedTickRunner.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/ThermalResonancePopupVFX.h"

namespace gv::test {
namespace {

class CombatEffectDispatchTest : public CombatDriverFixture {
protected:
    // A running battle, held still (as by the screen's pause) so that only the test's requests
    // make effects until `held` is cleared.
    CombatSceneController* StartHeld(const char* level = "h_2") {
        CombatSceneController* driver = MakeDriver([this, level](CombatSceneController& d) {
            d.fallbackLevelId = level;
            d.isScreenPaused = [this] { return held; };
        });
        Step(1);
        EXPECT_TRUE(driver->IsInitialized());
        return driver;
    }
    bool held = true;
    static WorldEventDispatcher& Events(CombatSceneController* driver) { return driver->World()->Events; }
};

TEST_F(CombatEffectDispatchTest, EffectKeysPlayTheirExplosionsBloomsAndBolts) {
    CombatSceneController* driver = StartHeld();
    CombatViewPoolManager& pool = *driver->ViewPool();
    auto creepOfAct = [](int32_t act) { return std::make_shared<SimpleMonsterEntity>(act, nullptr, nullptr, nullptr); };
    const std::array<float, 4> ends = {0.25f, 0.5f, 0.75f, 0.5f};
    struct Row {
        const char* key;
        float scale, param;
        VfxPayload payload;
        int explosions, bolts, blooms;
        int school;        // of the bloom
        float bloomScale;  // its logical size is 80 x this
        float bloomX;
    };
    const Row rows[] = {
        {"meteor_explosion", 0.f, 0.f, {}, 1, 0, 1, 1, 2.2f, 240.f},
        {"meteor_explosion", 3.f, 0.f, {}, 1, 0, 1, 1, 2.3f, 240.f},
        {"fire_rain_explosion", 0.f, 0.f, {}, 1, 0, 1, 1, 1.5f, 240.f},
        {"fire_rain_explosion", 1.2f, 0.f, {}, 1, 0, 1, 1, 1.2f, 240.f},
        {"soul_of_ice_explosion", 0.f, 0.f, {}, 1, 0, 1, 2, 2.1f, 240.f},
        {"death_spirit_explosion", 9.f, 0.f, {}, 1, 0, 1, 3, 2.3f, 240.f},
        {"bloom", 0.f, 5.f, {}, 0, 0, 1, 5, 1.f, 240.f},   // no upper clamp on the school
        {"bloom", 0.7f, 0.f, {}, 0, 0, 1, 1, 0.7f, 240.f},
        {"bloom", 1.f, 1.6f, {}, 0, 0, 1, 2, 1.f, 240.f},
        {"melee_strike", 0.f, 1.f, EntityRef(creepOfAct(2)), 0, 0, 1, 1, 0.58f, 240.f},
        {"melee_strike", 0.f, 1.f, EntityRef(creepOfAct(1)), 0, 0, 1, 3, 0.58f, 240.f},
        {"melee_strike", 0.f, 1.f, {}, 0, 0, 1, 3, 0.58f, 240.f},
        {"ch_death_lightning", 0.f, 0.f, ends, 0, 1, 1, 3, 1.15f, 120.f},
        {"ch_death_lightning", 0.f, 0.f, {}, 0, 0, 0, 0, 0.f, 0.f},  // no ends: nothing
        {"chain_lightning_hop", 0.f, 0.f, ends, 0, 1, 0, 0, 0.f, 0.f},
        {"chain_lightning_hop", 0.f, 0.f, {}, 0, 0, 0, 0, 0.f, 0.f},
        {"no_such_effect", 1.f, 1.f, {}, 0, 0, 0, 0, 0.f, 0.f},
    };
    for (const Row& r : rows) {
        const int explosions = pool.Explosions().ActiveCount();
        const int bolts = pool.Lightning().ActiveCount();
        const int blooms = pool.Blooms().ActiveCount();
        Events(driver).RequestVfx(r.key, 0.5f, 0.5f, r.scale, r.param, r.payload);
        EXPECT_EQ(pool.Explosions().ActiveCount() - explosions, r.explosions) << r.key;
        EXPECT_EQ(pool.Lightning().ActiveCount() - bolts, r.bolts) << r.key;
        ASSERT_EQ(pool.Blooms().ActiveCount() - blooms, r.blooms) << r.key;
        if (r.blooms == 0) continue;
        const BloomPulseVFX* bloom = pool.Blooms().Active(pool.Blooms().ActiveCount() - 1);
        EXPECT_EQ(bloom->MagicType(), r.school) << r.key;
        EXPECT_FLOAT_EQ(bloom->LogicalSize(), 80.f * r.bloomScale) << r.key;
        EXPECT_FLOAT_EQ(bloom->GetTransform()->Position().x, r.bloomX) << r.key;
    }
    // A probe travels with the explosion: the first particle starts on the ring's radius.
    Events(driver).RequestVfx("meteor_explosion", 0.5f, 0.5f, 0.f, 0.f, ExplosionProbeData(1.f, 7.f, 30.f));
    const ExplosionShockwaveVFX* shock = pool.Explosions().Active(pool.Explosions().ActiveCount() - 1);
    EXPECT_NEAR((shock->ParticlePosition(0) - shock->Center()).Length(), 30.f, 1e-3f);
    EXPECT_NEAR(shock->ParticleVelocity(0).Length(), 7.f, 1e-3f);
}

TEST_F(CombatEffectDispatchTest, PooledEffectsAdvanceWithTheBattleAndGoBackWhenDone) {
    CombatSceneController* driver = StartHeld();
    CombatViewPoolManager& pool = *driver->ViewPool();
    const int blooms = pool.Blooms().ActiveCount();
    Events(driver).RequestVfx("bloom", 0.5f, 0.5f, 0.5f, 1.f);
    const BloomPulseVFX* bloom = pool.Blooms().Active(pool.Blooms().ActiveCount() - 1);
    Step(5);  // held: nothing moves
    EXPECT_FLOAT_EQ(bloom->LogicalSize(), 40.f);
    held = false;
    Step(1);
    EXPECT_FLOAT_EQ(bloom->LogicalSize(), 40.f * 0.96f);
    Step(20);  // a half-scale bloom is over on its 17th tick and waits, hidden, for the next
    EXPECT_FALSE(bloom->IsActive());
    EXPECT_FALSE(bloom->GetGameObject()->ActiveSelf());
    EXPECT_GE(pool.Blooms().IdleCount(), 1);
    // The next bloom reuses it.
    Events(driver).RequestVfx("bloom", 0.5f, 0.5f, 1.f, 1.f);
    EXPECT_EQ(pool.Blooms().Active(pool.Blooms().ActiveCount() - 1), bloom);
    EXPECT_TRUE(bloom->GetGameObject()->ActiveSelf());
    EXPECT_GE(pool.Blooms().ActiveCount(), blooms + 1);
}

TEST_F(CombatEffectDispatchTest, SiphonsOrbGainsAndResonancePopups) {
    CombatSceneController* driver = StartHeld();
    CombatViewPoolManager& pool = *driver->ViewPool();
    Events(driver).RequestManaSiphon(0.8f, 0.6f, 3.f);
    ASSERT_EQ(pool.ManaSiphons().ActiveCount(), 1);
    const ManaRestoreSiphonVFX* siphon = pool.ManaSiphons().Active(0);
    EXPECT_EQ(siphon->Target(), (engine::Vec2{384.f, 100.f}));
    EXPECT_TRUE(siphon->IsActive());

    Events(driver).RequestFloatingOrbGain(0.25f, 0.5f, 4);
    ASSERT_EQ(pool.OrbTexts().ActiveCount(), 1);
    const AddOrbFloatingTextVFX* orbs = pool.OrbTexts().Active(0);
    EXPECT_EQ(orbs->plusLabel->text, "+4");
    EXPECT_FLOAT_EQ(orbs->GetTransform()->Position().x, 120.f);
    EXPECT_FALSE(orbs->destroyOnComplete);  // the battle keeps its popups

    const int popups = ThermalResonancePopupVFX::ActiveCount();
    Events(driver).RequestVfx("thermal_resonance", 0.5f, 0.25f, 0.f, 1.f);
    Events(driver).RequestVfx("thermal_resonance", 0.5f, 0.25f, 1.5f, 1.f);
    EXPECT_EQ(ThermalResonancePopupVFX::ActiveCount(), popups + 2);
    EXPECT_TRUE(ThermalResonancePopupVFX::UseExternalSimulationStep());
    EXPECT_TRUE(ArcaneRuneDecalVFX::UseExternalSimulationStep());
    EXPECT_GE(ArcaneRuneDecalVFX::ActiveOneShotCount(), 2);  // each popup lays its circle
    // The popups move with the battle tick only.
    held = false;
    Step(62);  // the popups' 52 steps, the orb popup's 61
    EXPECT_EQ(ThermalResonancePopupVFX::ActiveCount(), popups);
    EXPECT_FALSE(siphon->IsActive());
    EXPECT_FALSE(orbs->IsActive());
    // Teardown stops every pooled popup and circle and hands stepping back to them.
    engine::Destroy(driver->GetGameObject());
    Step(1);
    EXPECT_EQ(ThermalResonancePopupVFX::PooledActiveCount(), 0);
    EXPECT_EQ(ArcaneRuneDecalVFX::PooledActiveCount(), 0);
    EXPECT_FALSE(ThermalResonancePopupVFX::UseExternalSimulationStep());
    EXPECT_FALSE(ArcaneRuneDecalVFX::UseExternalSimulationStep());
}

TEST_F(CombatEffectDispatchTest, DeadLandRunsWithTheStateAndClearsTheFlagWhenItsFanExpires) {
    LearnEverySchool();
    CombatSceneController* driver = StartHeld();
    CombatViewPoolManager& pool = *driver->ViewPool();
    DeadLandFanVFX* fan = pool.GetOrCreateDeadLandVfx();
    ASSERT_NE(fan, nullptr);
    EXPECT_FALSE(fan->IsActive());
    EXPECT_EQ(fan->GetGameObject()->Parent(), driver->groundEffectsRoot.Get());
    Events(driver).RequestVfx("dead_land_start", 0.5f, 0.5f, 1.f, 100.f);
    EXPECT_TRUE(fan->IsActive());
    EXPECT_EQ(fan->RemainingTicks(), 151);
    Events(driver).NotifyDeadLandStateChanged(true, 0);  // active without ticks: nothing
    EXPECT_EQ(fan->RemainingTicks(), 151);
    Events(driver).NotifyDeadLandStateChanged(true, 400);
    EXPECT_EQ(fan->RemainingTicks(), 400);
    Events(driver).NotifyDeadLandStateChanged(false, 0);
    EXPECT_FALSE(fan->IsActive());

    // When the fan runs out while the land itself still runs, the flag stays on.
    SpellCastManager& spells = *driver->Session()->Spells;
    spells.SetDeadLandRemainingTicks(1000);  // quietly: no event
    Events(driver).RequestVfx("dead_land_start", 0.5f, 0.5f, 1.f, 100.f);
    held = false;
    Step(160);
    EXPECT_FALSE(fan->IsActive());
    EXPECT_TRUE(spells.IsDeadLandActive());
    // Once the land is over, the fan's end switches the battle's dead-land flag off.
    spells.SetDeadLandRemainingTicks(0);
    driver->Session()->Calculator->IsDeadLandActive = true;
    Events(driver).RequestVfx("dead_land_start", 0.5f, 0.5f, 1.f, 100.f);
    Step(160);
    EXPECT_FALSE(fan->IsActive());
    EXPECT_FALSE(driver->Session()->Calculator->IsDeadLandActive);
}

TEST_F(CombatEffectDispatchTest, AResumedBattleShowsTheDeadLandItWasSavedWith) {
    LearnEverySchool();
    CombatSceneController* first = MakeDriver([](CombatSceneController& d) { d.fallbackLevelId = "h_2"; });
    Step(120);
    ASSERT_TRUE(first->IsInitialized());
    DeadLandFanVFX* before = first->ViewPool()->GetOrCreateDeadLandVfx();
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->IsActive());
    // Dead land set quietly: only the state has it, no event has shown it.
    first->Session()->Spells->SetDeadLandRemainingTicks(900);
    auto snapshot = first->CaptureMidBattleSnapshot();
    ASSERT_TRUE(snapshot.has_value());
    ASSERT_EQ(snapshot->deadLandRemainingTicks, 900);
    ASSERT_TRUE(ServiceLocator::Get<ISaveService>().SaveBattleSnapshot(*snapshot));
    engine::Destroy(first->GetGameObject());
    Step(1);

    Router()->StartBattle("h_2", GameMode::Normal, true);
    CombatSceneController* resumed = MakeDriver();
    Step(1);
    ASSERT_TRUE(resumed->IsInitialized());
    ASSERT_TRUE(resumed->Session()->Effects->IsDeadLandActive());
    DeadLandFanVFX* fan = resumed->ViewPool()->GetOrCreateDeadLandVfx();
    ASSERT_NE(fan, nullptr);
    EXPECT_TRUE(fan->IsActive());
    EXPECT_TRUE(fan->Renderer()->Enabled());
    const int32_t land = resumed->Session()->Effects->DeadLandRemainingTicks();
    EXPECT_GT(land, 850);
    EXPECT_NEAR(fan->RemainingTicks(), land, 3);
}

}  // namespace
}  // namespace gv::test
