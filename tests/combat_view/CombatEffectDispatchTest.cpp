// The driver answers the battle's effect requests with the pooled effects: the effect key table,
// the mana siphon, the orb gain popup, the dead land (also when a battle resumes with it running),
// the static pools of rune circles and resonance popups, the fire-rain tint, the flashes and screen
// shake of its world events, a portal's pulse when a monster steps out, and the debug shot records.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CombatDriverFixture.h"
#include "ai/MonsterKinds.h"
#include "ai/PortalEntity.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "combat/SpellCastManager.h"
#include "combat_view/CombatViewPoolManager.h"
#include "combat_view/CombatVfxKey.h"
#include "combat_view/MonsterView.h"
#include "combat_view/PortalView.h"
#include "core/GameEvents.h"
#include "core/ISaveService.h"
#include "engine/render/Light2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "input/MuzzleCalibration.h"
#include "engine/render/TextMesh.h"
#include "simulation/ExplosionProbeData.h"
#include "simulation/FixedTickRunner.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/FireRainLightTintVFX.h"
#include "vfx/SpriteSheetAnimator.h"
#include "vfx/ThermalResonancePopupVFX.h"

namespace gv::test {
namespace {

// The tests raise requests on the world's event dispatcher and read the outcome from the driver's
// pools, lights and shake, mostly with no step in between, so they rely on the driver answering
// inside the call. World positions run from 0 to 1 and appear on a field 480 wide and 800 high: x
// 0.25 lands at 120 and y 0.75 at 600.
class CombatEffectDispatchTest : public CombatDriverFixture {
protected:
    // A running battle, held still (as by the screen's pause) so that only the test's requests
    // make effects until `held` is cleared.
    CombatSceneController* StartHeld(const char* level = "h_2") {
        // The pause callback reads the member whenever it is asked, so a test can stop and release
        // the battle by flipping held without touching the driver.
        CombatSceneController* driver = MakeDriver([this, level](CombatSceneController& d) {
            d.fallbackLevelId = level;
            d.isScreenPaused = [this] { return held; };
        });
        // The driver needs a step before it reports itself initialized. The check is an EXPECT
        // because gtest's ASSERT macros cannot be used in a function that returns a value.
        Step(1);
        EXPECT_TRUE(driver->IsInitialized());
        return driver;
    }
    // Starts true, so the battle is paused from its first step. A test that clears it and then
    // builds another driver has to set it again.
    bool held = true;
    static WorldEventDispatcher& Events(CombatSceneController* driver) { return driver->World()->Events; }

    // The calibration flag and its records are static, so they would carry over into the next test
    // if they were not reset here.
    void TearDown() override {
        MuzzleCalibration::DebugDraw = false;
        MuzzleCalibration::ClearDebugRecords();
        CombatDriverFixture::TearDown();
    }

    // The short-lived light lent out in that colour and radius, if any.
    static const PointLightSlot* FindLight(const CombatLightingManager& lighting, engine::Color color, float radius) {
        // Returns the first match, skipping free slots, anchors and slots without a light. Two
        // alike lights cannot be told apart, so tests release all lights before the request they
        // want to observe. Intensity and duration play no part in the match; callers check those
        // on the returned slot.
        for (int i = 0; i < CombatLightingManager::MaxActivePointLights; ++i) {
            const PointLightSlot& slot = lighting.Slot(i);
            const engine::Light2D* light = slot.Light.Get();
            if (!slot.InUse || slot.IsAnchor || light == nullptr) continue;
            const engine::Color& c = light->color;
            if (std::fabs(c.r - color.r) < 1e-4f && std::fabs(c.g - color.g) < 1e-4f && std::fabs(c.b - color.b) < 1e-4f &&
                std::fabs(light->pointLightOuterRadius - radius) < 1e-3f)
                return &slot;
        }
        return nullptr;
    }

    // The decals playing under the ground-effects root.
    static std::vector<ArcaneRuneDecalVFX*> PlayingDecals(CombatSceneController* driver) {
        // Filtering on IsActive keeps a finished decal that still hangs under the root out of the
        // result.
        std::vector<ArcaneRuneDecalVFX*> playing;
        for (ArcaneRuneDecalVFX* decal : driver->groundEffectsRoot->GetComponentsInChildren<ArcaneRuneDecalVFX>(false))
            if (decal->IsActive()) playing.push_back(decal);
        return playing;
    }
};

// Checks the plain rules without a driver or a scene. They turn an effect's scale or parameter
// into a school, size, angle or duration, and the driver tests further down meet the same numbers
// again.
TEST(CombatVfxRulesTest, ParametersOfTheEffectKeys) {
    using R = CombatVfxRules;
    // Blooms take the school as given (no upper clamp), fire below 2.
    EXPECT_EQ(R::BloomSchool(5.f), 5);
    // Zero is raised to school 1, and 1.4 rounds down to it.
    EXPECT_EQ(R::BloomSchool(0.f), 1);
    EXPECT_EQ(R::BloomSchool(1.4f), 1);
    EXPECT_EQ(R::BloomSchool(2.5f), 2);  // half to even
    // Summoning gates keep to the three schools.
    struct GateRow { float p; int32_t school; };
    // 7 is cut to 3, while 0 and -4 are raised to 1. 2.5 goes to the even 2, and 3.5 ends at 3
    // because of the upper bound.
    for (const GateRow& r : {GateRow{7.f, 3}, GateRow{0.f, 1}, GateRow{-4.f, 1}, GateRow{2.f, 2}, GateRow{2.5f, 2},
                             GateRow{3.5f, 3}})
        EXPECT_EQ(R::SummonGateSchool(r.p), r.school) << r.p;
    // A scale of 0 stands for the plain radius of 68. Otherwise the scale multiplies it: 1.35 x 68
    // = 91.8.
    EXPECT_FLOAT_EQ(R::SummonGateRadius(0.f), 68.f);
    EXPECT_FLOAT_EQ(R::SummonGateRadius(1.35f), 91.8f);
    // Meteor warnings last their ticks, half a second when not given, never under a quarter.
    struct TelegraphRow { float p; float seconds; };
    // Ticks are divided by 60: 30 gives 0.5 s and 90 gives 1.5 s. 6 would give 0.1 s and is raised
    // to 0.25 s. Zero and negative values count as not given and yield 0.5 s.
    for (const TelegraphRow& r : {TelegraphRow{30.f, 0.5f}, TelegraphRow{6.f, 0.25f}, TelegraphRow{0.f, 0.5f},
                                  TelegraphRow{-10.f, 0.5f}, TelegraphRow{90.f, 1.5f}})
        EXPECT_FLOAT_EQ(R::MeteorTelegraphSeconds(r.p), r.seconds) << r.p;
    // The base radius is 60, so 0.65 x 60 = 39, and a scale of 0 means the full 60.
    EXPECT_FLOAT_EQ(R::MeteorTelegraphRadius(0.65f), 39.f);
    EXPECT_FLOAT_EQ(R::MeteorTelegraphRadius(0.f), 60.f);
    // 180 ticks is the default when no fade is given. A fraction is dropped from 44.5, though this
    // value alone does not tell truncation from rounding half to even.
    EXPECT_EQ(R::BloodFadeTicks(0.f), 180);
    EXPECT_EQ(R::BloodFadeTicks(44.5f), 44);
    // Strikes face Back up, Left, Right and everything else down.
    struct StrikeRow { int32_t facing; float angle; };
    // Angles run counter-clockwise from the right: 0 right, 90 up, 180 left, 270 down. The
    // out-of-range facings 4 and -1 fall back to down, like facing 0.
    for (const StrikeRow& r : {StrikeRow{0, 270.f}, StrikeRow{1, 90.f}, StrikeRow{2, 180.f}, StrikeRow{3, 0.f},
                               StrikeRow{4, 270.f}, StrikeRow{-1, 270.f}})
        EXPECT_FLOAT_EQ(R::StrikeAngleDeg(r.facing), r.angle) << r.facing;
    // The argument is the monster's act: act 2 strikes with school 1, the fire colour, and act 1
    // with school 3.
    EXPECT_EQ(R::StrikeSchool(2), 1);
    EXPECT_EQ(R::StrikeSchool(1), 3);
    EXPECT_EQ(R::Spell1ShotLabel(MagicSchool::Fire), "S1_Fire");
    EXPECT_EQ(R::Spell1ShotLabel(MagicSchool::Death), "S1_Death");
    // A school value outside the enum's names is written as its number instead of failing.
    EXPECT_EQ(R::Spell1ShotLabel(static_cast<MagicSchool>(9)), "S1_9");
}

// Several keys may share one kind, as explosion and ch_f_lava_splash do, and the trauma hangs on
// the kind. A zero here covers only what the key adds by itself.
TEST(CombatVfxRulesTest, KeysAndTheTraumaEachAddsByItself) {
    using K = CombatVfxKey;
    struct Row { const char* key; K kind; float trauma; };
    const Row rows[] = {
        {"explosion", K::Impact, 0.08f},          {"ch_f_lava_splash", K::Impact, 0.08f},
        {"orb_explosion", K::OrbExplosion, 0.24f}, {"hit_golem_ground", K::GolemGroundHit, 0.18f},
        // The big explosions and the bolts shake the screen from inside their effects.
        {"meteor_explosion", K::MeteorExplosion, 0.f}, {"death_spirit_explosion", K::DeathSpiritExplosion, 0.f},
        {"ch_death_lightning", K::DeathStatueLightning, 0.f}, {"chain_lightning_hop", K::ChainLightningHop, 0.f},
        {"fire_rain_start", K::FireRainStart, 0.f}, {"fire_rain_end", K::FireRainEnd, 0.f},
        {"meteor_telegraph", K::MeteorTelegraph, 0.f}, {"summon_gate", K::SummonGate, 0.f},
        {"blood", K::Blood, 0.f},
        // Raised by the battle with nothing to show.
        {"burn", K::None, 0.f}, {"ice_frost", K::None, 0.f}, {"tower_ice_shiled", K::None, 0.f},
        {"Explosion", K::None, 0.f}, {"", K::None, 0.f},
    };
    // Lookup is case-sensitive: explosion is an impact, but Explosion finds no kind and so adds no
    // trauma.
    for (const Row& r : rows) {
        EXPECT_EQ(CombatVfxRules::Lookup(r.key), r.kind) << r.key;
        EXPECT_FLOAT_EQ(CombatVfxRules::TraumaFor(r.kind), r.trauma) << r.key;
    }
}

TEST_F(CombatEffectDispatchTest, EffectKeysPlayTheirExplosionsBloomsAndBolts) {
    CombatSceneController* driver = StartHeld();
    CombatViewPoolManager& pool = *driver->ViewPool();
    // The monster is never put into the world. It serves as a payload from which the strike reads
    // the act.
    auto creepOfAct = [](int32_t act) { return std::make_shared<SimpleMonsterEntity>(act, nullptr, nullptr, nullptr); };
    // Two points as x, y, x, y: from (0.25, 0.5) to (0.75, 0.5), which is 120 to 360 across the
    // field.
    const std::array<float, 4> ends = {0.25f, 0.5f, 0.75f, 0.5f};
    // The three counts are how many effects the request must add, not how many are active in
    // total. School, size and position are read when a bloom is expected.
    struct Row {
        const char* key;
        float scale, param;
        VfxPayload payload;
        int explosions, bolts, blooms;
        int school;        // of the bloom
        float bloomScale;  // its logical size is 80 x this
        float bloomX;
    };
    // A scale of 0 picks the key's own bloom size, such as 2.2 for the meteor. Larger requests are
    // capped: 3 and 9 both end at 2.3, while 1.2 passes unchanged. The death lightning's bloom
    // sits at the bolt's first end, x 120, although the request itself is placed at 240. A strike
    // without a monster takes the same school as one from act 1.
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
        // No step runs inside this loop, so effects from earlier rows are still playing. Comparing
        // with the counts before the request isolates what this row added.
        const int explosions = pool.Explosions().ActiveCount();
        const int bolts = pool.Lightning().ActiveCount();
        const int blooms = pool.Blooms().ActiveCount();
        Events(driver).RequestVfx(r.key, 0.5f, 0.5f, r.scale, r.param, r.payload);
        EXPECT_EQ(pool.Explosions().ActiveCount() - explosions, r.explosions) << r.key;
        EXPECT_EQ(pool.Lightning().ActiveCount() - bolts, r.bolts) << r.key;
        // Must stop the test on a mismatch, because the code below takes the last active bloom to
        // be this row's. With none added it would read an earlier row's bloom.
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

// Each request must add exactly one sprite effect, which is then read from the end of the active
// list. The battle is held, so the timing fields are still those the request set.
TEST_F(CombatEffectDispatchTest, SpriteEffectsTakeTheirSizeModeAndMirroring) {
    CombatSceneController* driver = StartHeld();
    CombatViewPoolManager& pool = *driver->ViewPool();
    struct Row {
        const char* key;
        float scale, param;
        SpriteSheetPlayMode mode;
        int ticksPerFrame, fadeTicks, order;
        bool flip;
    };
    using M = SpriteSheetPlayMode;
    // The parameter's meaning depends on the key: for ch_i_splash 1 mirrors the sprite, while for
    // blood it is the fade in ticks, with 0 falling back to 180. The orb draws one layer above the
    // impacts, 25 against 24, and blood lies far below them at 10.
    const Row rows[] = {
        {"explosion", 0.f, 0.f, M::OnceWithCallback, 3, 48, 24, false},
        {"ch_i_splash", 0.f, 1.f, M::OnceWithCallback, 3, 48, 24, true},
        {"ch_i_splash", 0.f, 0.f, M::OnceWithCallback, 3, 48, 24, false},
        {"orb_explosion", 0.f, 0.f, M::OnceWithCallback, 3, 48, 25, false},
        {"ulti2_fire", 2.85f, 0.f, M::OnceWithCallback, 5, 60, 30, false},
        {"blood", 0.f, 0.f, M::FadeOut, 3, 180, 10, false},
        {"blood", 0.f, 30.f, M::FadeOut, 3, 30, 10, false},
    };
    for (const Row& r : rows) {
        const int before = pool.ActiveSpriteEffectCount();
        Events(driver).RequestVfx(r.key, 0.5f, 0.5f, r.scale, r.param);
        // The old count is also the index of the new effect, so this has to hold before the next
        // line may read it.
        ASSERT_EQ(pool.ActiveSpriteEffectCount(), before + 1) << r.key;
        const SpriteSheetAnimator* fx = pool.ActiveSpriteEffect(before);
        EXPECT_EQ(fx->PlayMode(), r.mode) << r.key;
        EXPECT_EQ(fx->ticksPerFrame, r.ticksPerFrame) << r.key;
        EXPECT_EQ(fx->fadeOutTicks, r.fadeTicks) << r.key;
        EXPECT_EQ(fx->spriteRenderer->sortingOrder, r.order) << r.key;
        EXPECT_EQ(fx->spriteRenderer->flipX, r.flip) << r.key << " " << r.param;
    }
    // A scale of 0 draws the impact at size 1; the ultimate's own scale replaces its default of 5.
    auto sizeOf = [&](const char* key, float scale) {
        // Each call starts a further effect and measures that newest one. The earlier ones keep
        // playing and do not disturb the reading.
        Events(driver).RequestVfx(key, 0.5f, 0.5f, scale, 0.f);
        return pool.ActiveSpriteEffect(pool.ActiveSpriteEffectCount() - 1)->GetTransform()->LocalScale().x;
    };
    EXPECT_FLOAT_EQ(sizeOf("explosion", 0.f), sizeOf("explosion", 1.f));
    // The ratio cancels whatever base size the sprite has, leaving the requested scale over the
    // default: 2.85 / 5 = 0.57.
    EXPECT_NEAR(sizeOf("ulti2_fire", 2.85f) / sizeOf("ulti2_fire", 0.f), 2.85f / 5.f, 1e-4f);
}

// Covers both halves of an impact: the light it borrows and the trauma it adds. The two are
// independent, since hit_golem_ground shakes without a light and summon_gate lights without
// shaking.
TEST_F(CombatEffectDispatchTest, ImpactsFlashAndShakeByTheirKeyButExplosionsShakeOnlyOnce) {
    CombatSceneController* driver = StartHeld();
    CombatLightingManager& lighting = *driver->LightingManager();
    struct Row {
        const char* key;
        float trauma;  // 0: the driver adds none of its own
        std::optional<engine::Color> light;
        float radius, intensity, seconds;
    };
    // Impacts that share size, strength and duration differ by colour alone. ice_expl and
    // ch_i_splash flash in the ice colour, whisp_expl in the death colour, and explosion and
    // ch_f_lava_splash in the fire colour.
    const engine::Color ice(0.22f, 0.9f, 1.f, 1.f), death(0.75f, 0.38f, 1.f, 1.f), fire(1.f, 0.55f, 0.18f, 1.f);
    const Row rows[] = {
        {"explosion", 0.08f, fire, 105.f, 1.25f, 0.2f},
        {"ice_expl", 0.08f, ice, 105.f, 1.25f, 0.2f},
        {"ch_i_splash", 0.08f, ice, 105.f, 1.25f, 0.2f},
        {"whisp_expl", 0.08f, death, 105.f, 1.25f, 0.2f},
        {"ch_f_lava_splash", 0.08f, fire, 105.f, 1.25f, 0.2f},
        {"orb_explosion", 0.24f, engine::Color(1.f, 0.85f, 0.38f, 1.f), 170.f, 1.8f, 0.32f},
        {"hit_golem_ground", 0.18f, std::nullopt, 0.f, 0.f, 0.f},
        {"blood", 0.f, std::nullopt, 0.f, 0.f, 0.f},
        {"ulti1_death", 0.f, std::nullopt, 0.f, 0.f, 0.f},
        {"summon_gate", 0.f, engine::Color(VfxMeshUtility::GetMagicSchoolColor(1, 1.f)), 140.f, 1.55f, 0.45f},
    };
    for (const Row& r : rows) {
        // Lights and trauma from the previous row would otherwise leak into this one: FindLight
        // could return an older slot of the same colour, and the trauma reading would not belong
        // to this key alone.
        lighting.ReleaseAllLights();
        lighting.ResetShake();
        Events(driver).RequestVfx(r.key, 0.25f, 0.5f, 0.f, 0.f);
        EXPECT_FLOAT_EQ(lighting.CurrentTrauma(), r.trauma) << r.key;
        if (!r.light) {
            // Stricter than finding no matching colour: no point light at all may be active.
            EXPECT_EQ(lighting.GetActivePointLightCount(), 0) << r.key;
            continue;
        }
        const PointLightSlot* slot = FindLight(lighting, *r.light, r.radius);
        ASSERT_NE(slot, nullptr) << r.key;
        EXPECT_FLOAT_EQ(slot->BaseIntensity, r.intensity) << r.key;
        EXPECT_FLOAT_EQ(slot->Duration, r.seconds) << r.key;
        EXPECT_EQ(slot->Light->GetTransform()->Position().x, 120.f) << r.key;
    }
    // An explosion shakes the screen with its own preset's trauma, not twice.
    for (auto [key, preset] : {std::pair{"meteor_explosion", ExplosionShockwaveVFX::Preset::Meteor},
                               std::pair{"soul_of_ice_explosion", ExplosionShockwaveVFX::Preset::SoulOfIce}}) {
        // The expected trauma comes from the effect's own preset table instead of a number written
        // here, so tuning a preset does not break the test. If the driver added a share of its
        // own, the reading would be higher than the row.
        ExplosionShockwaveVFX::PresetRow row;
        ASSERT_TRUE(ExplosionShockwaveVFX::TryGetPresetRow(static_cast<int>(preset), row));
        lighting.ResetShake();
        Events(driver).RequestVfx(key, 0.5f, 0.5f, 0.f, 0.f);
        EXPECT_FLOAT_EQ(lighting.CurrentTrauma(), row.Trauma) << key;
    }
}

TEST_F(CombatEffectDispatchTest, HouseHitsUltimatesAndOrbLaunchesShakeTheScreen) {
    CombatSceneController* driver = StartHeld();
    CombatLightingManager& lighting = *driver->LightingManager();
    WorldEventDispatcher& ev = Events(driver);
    const EntityRef house = driver->World()->TargetHouses.at(0);
    struct Row {
        const char* name;
        std::function<void()> raise;
        float trauma;
    };
    // A damage event without a house still shakes the screen, so the shake must not depend on the
    // entity. Ultimates give 0.18 whatever their school, the first and second spells nothing, and
    // orbs and house hits 0.14.
    const Row rows[] = {
        {"house damaged", [&] { ev.NotifyTargetHouseDamaged(house, 5.f); }, 0.14f},
        {"house damaged, no house", [&] { ev.NotifyTargetHouseDamaged(nullptr, 5.f); }, 0.14f},
        {"ultimate 1", [&] { ev.NotifySpellCast(MagicSchool::Fire, SpellSlotType::Ultimate1, 0.5f, 0.5f, 0.f); }, 0.18f},
        {"ultimate 3", [&] { ev.NotifySpellCast(MagicSchool::Death, SpellSlotType::Ultimate3, 0.5f, 0.5f, 0.f); }, 0.18f},
        {"first spell", [&] { ev.NotifySpellCast(MagicSchool::Fire, SpellSlotType::Spell1, 0.5f, 0.5f, 90.f); }, 0.f},
        {"second spell", [&] { ev.NotifySpellCast(MagicSchool::Ice, SpellSlotType::Spell2, 0.5f, 0.5f, 90.f); }, 0.f},
        {"orb", [&] { ev.NotifyOrbLaunched(true, 0.2f, 0.1f, 80.f, 10.f); }, 0.14f},
    };
    for (const Row& r : rows) {
        lighting.ResetShake();
        r.raise();
        EXPECT_FLOAT_EQ(lighting.CurrentTrauma(), r.trauma) << r.name;
    }
    // The house flashes red where it stands.
    lighting.ReleaseAllLights();
    // The rows above have already raised house flashes, so the lights were released first and the
    // slot found here must come from this call.
    ev.NotifyTargetHouseDamaged(house, 5.f);
    const PointLightSlot* slot = FindLight(lighting, engine::Color(1.f, 0.3f, 0.24f, 1.f), 110.f);
    ASSERT_NE(slot, nullptr);
    // Derived from the house's own position, so the check holds wherever the level places it.
    EXPECT_FLOAT_EQ(slot->Light->GetTransform()->Position().x, house->X * 480.f);
    EXPECT_FLOAT_EQ(slot->Duration, 0.18f);
}

// Raises events and effect requests and compares the single shot record each should leave: label,
// origin, angle, colour and, for the totem, a target.
TEST_F(CombatEffectDispatchTest, CastsOrbsTotemsAndStrikesLeaveDebugShotRecords) {
    CombatSceneController* driver = StartHeld();
    WorldEventDispatcher& ev = Events(driver);
    MuzzleCalibration::DebugDraw = true;
    MuzzleCalibration::ClearDebugRecords();
    const engine::Color orbGold(1.f, 0.921569f, 0.0156863f, 1.f), strikeRed(1.f, 0.35f, 0.25f, 1.f);
    struct Row {
        const char* name;
        std::function<void()> raise;
        const char* label;  // nullptr: no record
        float x, y, angle;
        engine::Color color;
        std::optional<engine::Vec2> target;
    };
    // Origins are the event's position scaled to the field: the left orb at (0.1, 0.1) is recorded
    // at (48, 80). The totem's request sits at (0, 0), yet its record runs between the payload's
    // ends, (120, 400) to (360, 400). For strikes the parameter is the facing, so 1 gives 90
    // degrees and 0 gives 270. The ultimate leaves no record.
    const Row rows[] = {
        {"fire first spell", [&] { ev.NotifySpellCast(MagicSchool::Fire, SpellSlotType::Spell1, 0.5f, 0.25f, 75.f); },
         "S1_Fire", 240.f, 200.f, 75.f, VfxMeshUtility::GetMagicSchoolColor(1, 1.f), std::nullopt},
        {"ice first spell", [&] { ev.NotifySpellCast(MagicSchool::Ice, SpellSlotType::Spell1, 0.5f, 0.25f, 120.f); },
         "S1_Ice", 240.f, 200.f, 120.f, VfxMeshUtility::GetMagicSchoolColor(2, 1.f), std::nullopt},
        {"ultimate", [&] { ev.NotifySpellCast(MagicSchool::Fire, SpellSlotType::Ultimate1, 0.5f, 0.25f, 75.f); },
         nullptr, 0.f, 0.f, 0.f, {}, std::nullopt},
        {"left orb", [&] { ev.NotifyOrbLaunched(true, 0.1f, 0.1f, 60.f, 9.f); }, "OrbLeft", 48.f, 80.f, 60.f, orbGold,
         std::nullopt},
        {"right orb", [&] { ev.NotifyOrbLaunched(false, 0.9f, 0.1f, 120.f, 9.f); }, "OrbRight", 432.f, 80.f, 120.f,
         orbGold, std::nullopt},
        {"totem", [&] { ev.RequestVfx("ch_death_lightning", 0.f, 0.f, 0.f, 0.f, std::array<float, 4>{0.25f, 0.5f, 0.75f, 0.5f}); },
         "DeathTotem", 120.f, 400.f, 0.f, engine::Color(0.75f, 0.35f, 1.f, 1.f), engine::Vec2{360.f, 400.f}},
        {"strike back", [&] { ev.RequestVfx("melee_strike", 0.5f, 0.5f, 0.f, 1.f); }, "MeleeStrike", 240.f, 400.f, 90.f,
         strikeRed, std::nullopt},
        {"strike left", [&] { ev.RequestVfx("melee_strike", 0.5f, 0.5f, 0.f, 2.f); }, "MeleeStrike", 240.f, 400.f, 180.f,
         strikeRed, std::nullopt},
        {"strike right", [&] { ev.RequestVfx("melee_strike", 0.5f, 0.5f, 0.f, 3.f); }, "MeleeStrike", 240.f, 400.f, 0.f,
         strikeRed, std::nullopt},
        {"strike front", [&] { ev.RequestVfx("melee_strike", 0.5f, 0.5f, 0.f, 0.f); }, "MeleeStrike", 240.f, 400.f, 270.f,
         strikeRed, std::nullopt},
    };
    for (const Row& r : rows) {
        // Cleared per row so that the size check means one record from this action, with none left
        // from the row before.
        MuzzleCalibration::ClearDebugRecords();
        r.raise();
        const auto& records = MuzzleCalibration::ActiveDebugRecords();
        if (r.label == nullptr) {
            EXPECT_TRUE(records.empty()) << r.name;
            continue;
        }
        ASSERT_EQ(records.size(), 1u) << r.name;
        const MuzzleCalibration::ShotDebugRecord& shot = records.back();
        EXPECT_EQ(shot.Label, r.label) << r.name;
        EXPECT_FLOAT_EQ(shot.OriginWorld.x, r.x) << r.name;
        EXPECT_FLOAT_EQ(shot.OriginWorld.y, r.y) << r.name;
        EXPECT_NEAR(shot.AngleDeg, r.angle, 1e-3f) << r.name;
        // Green and blue are enough to separate the orb's gold from the strike's red, since both
        // have a red of 1.
        EXPECT_NEAR(shot.Color.g, r.color.g, 1e-5f) << r.name;
        EXPECT_NEAR(shot.Color.b, r.color.b, 1e-5f) << r.name;
        // Checked for all labelled rows, so a target on a shot that should have none fails as
        // well.
        EXPECT_EQ(shot.HasTarget, r.target.has_value()) << r.name;
        if (r.target) {
            EXPECT_EQ(shot.TargetWorld, *r.target) << r.name;
        }
    }
}

// Both keys lay a one-shot rune circle on the ground, but the scale and parameter mean different
// things to them, and the gate also borrows a light.
TEST_F(CombatEffectDispatchTest, MeteorWarningsAndSummoningGatesLayTheirRuneCircles) {
    CombatSceneController* driver = StartHeld();
    CombatLightingManager& lighting = *driver->LightingManager();
    struct Row {
        const char* key;
        float scale, param;
        float radius, seconds;
        int school;  // of the gate's light; 0: no light
    };
    // For a warning the radius is 60 x scale and the parameter is its life in ticks, so scale 2
    // with 120 ticks gives 120 for 2 s. For a gate the radius is 68 x scale, so 0.5 gives 34. Its
    // life stays at 1.35 s, and the parameter picks the school, with 7 cut to 3 and 0 raised to 1.
    const Row rows[] = {
        {"meteor_telegraph", 0.65f, 30.f, 39.f, 0.5f, 0},
        {"meteor_telegraph", 0.f, 6.f, 60.f, 0.25f, 0},
        {"meteor_telegraph", 1.f, 0.f, 60.f, 0.5f, 0},
        {"meteor_telegraph", 2.f, 120.f, 120.f, 2.f, 0},
        {"summon_gate", 0.f, 7.f, 68.f, 1.35f, 3},
        {"summon_gate", 1.35f, 0.f, 91.8f, 1.35f, 1},
        {"summon_gate", 0.5f, 2.f, 34.f, 1.35f, 2},
    };
    for (const Row& r : rows) {
        // Circles stay active while the battle is held, so the previous row's must be released or
        // the count of one below would fail.
        ArcaneRuneDecalVFX::ReleaseAllPooled();
        lighting.ReleaseAllLights();
        Events(driver).RequestVfx(r.key, 0.5f, 0.75f, r.scale, r.param);
        const std::vector<ArcaneRuneDecalVFX*> decals = PlayingDecals(driver);
        ASSERT_EQ(decals.size(), 1u) << r.key << " " << r.param;
        const ArcaneRuneDecalVFX* decal = decals.front();
        EXPECT_FLOAT_EQ(decal->Duration(), r.seconds) << r.key << " " << r.param;
        // The decal is scaled by a diameter worked out from the radius, so the expectation goes
        // through the same helper instead of assuming twice the radius.
        EXPECT_FLOAT_EQ(decal->GetTransform()->LocalScale().x, ArcaneRuneDecalVFX::OneShotDiameter(r.radius)) << r.key;
        EXPECT_EQ(decal->GetGameObject()->Parent(), driver->groundEffectsRoot.Get());
        EXPECT_FLOAT_EQ(decal->GetTransform()->Position().y, 600.f);
        if (r.school == 0) {
            // Warnings must leave the lighting untouched; their rows end here.
            EXPECT_EQ(lighting.GetActivePointLightCount(), 0) << r.key;
            continue;
        }
        const PointLightSlot* slot = FindLight(lighting, VfxMeshUtility::GetMagicSchoolColor(r.school, 1.f), 140.f);
        ASSERT_NE(slot, nullptr) << r.key << " " << r.param;
        EXPECT_FLOAT_EQ(slot->BaseIntensity, 1.55f);
        EXPECT_FLOAT_EQ(slot->Duration, 0.45f);
    }
    // They age with the battle only.
    ArcaneRuneDecalVFX::ReleaseAllPooled();
    Events(driver).RequestVfx("meteor_telegraph", 0.5f, 0.75f, 1.f, 30.f);
    // 40 steps exceed the warning's 30 ticks, so a circle that aged during the pause would be gone
    // by now.
    Step(40);
    ASSERT_EQ(PlayingDecals(driver).size(), 1u);
    held = false;
    Step(32);  // 30 ticks of the battle and it is over
    EXPECT_TRUE(PlayingDecals(driver).empty());
}

// Runs the same sequence with and without the tint object, because the tint is what counts
// overlapping rains. Without it the driver still reddens the light, but cannot tell that a second
// rain is burning.
TEST_F(CombatEffectDispatchTest, FireRainsTurnTheLightRedWhileAnyBurns) {
    for (bool withTint : {true, false}) {
        SCOPED_TRACE(withTint ? "with the tint" : "without a tint");
        // The previous round left the battle running, so the new driver has to be put back on hold
        // before it is made.
        held = true;
        CombatSceneController* driver = MakeDriver([this, withTint](CombatSceneController& d) {
            d.fallbackLevelId = "h_2";
            d.isScreenPaused = [this] { return held; };
            if (withTint) return;
            // The catalog is shared and const, so a copy is changed and put in its place. The
            // original stays intact for other drivers.
            CombatPrefabCatalogSO catalog = *d.prefabCatalog;
            catalog.vfxFireRainLightPrefab.clear();
            d.prefabCatalog = std::make_shared<const CombatPrefabCatalogSO>(catalog);
        });
        Step(1);
        ASSERT_TRUE(driver->IsInitialized());
        FireRainLightTintVFX* tint = driver->fireRainLightTint.Get();
        // Compares both ways, so the round without a tint cannot pass while one was still created.
        ASSERT_EQ(tint != nullptr, withTint);
        if (tint) {
            EXPECT_EQ(tint->GetGameObject()->Parent(), driver->worldOverlayRoot.Get());
        }
        CombatLightingManager& lighting = *driver->LightingManager();
        WorldEventDispatcher& ev = Events(driver);
        held = false;
        ev.RequestVfx("fire_rain_start", 0.5f, 0.5f, 1.f, 0.f);
        ev.RequestVfx("fire_rain_start", 0.5f, 0.5f, 1.f, 0.f);
        if (tint) {
            EXPECT_EQ(tint->ActiveFireRainCount(), 2);
        }
        // The weight needs some steps to move between its ends. 40 are enough for it to settle at
        // exactly 0 or 1.
        Step(40);
        EXPECT_FLOAT_EQ(lighting.CurrentFireRainWeight(), 1.f);
        ev.RequestVfx("fire_rain_end", 0.5f, 0.5f, 1.f, 0.f);
        Step(40);
        // With the tint a second rain keeps it red; without one the first end already lets go.
        EXPECT_FLOAT_EQ(lighting.CurrentFireRainWeight(), withTint ? 1.f : 0.f);
        // With the tint this takes the count from 1 to 0. Without it no rain is left to end, and
        // the surplus request must leave the weight at 0.
        ev.RequestVfx("fire_rain_end", 0.5f, 0.5f, 1.f, 0.f);
        Step(40);
        EXPECT_FLOAT_EQ(lighting.CurrentFireRainWeight(), 0.f);
        if (tint) {
            EXPECT_FALSE(tint->IsFireRainActive());
        }
        // The tint forgets a rain still burning when the battle is replaced.
        ev.RequestVfx("fire_rain_start", 0.5f, 0.5f, 1.f, 0.f);
        if (tint) {
            EXPECT_TRUE(tint->IsFireRainActive());
            driver->StartBattleSession("h_1", GameMode::Normal, nullptr);
            EXPECT_FALSE(tint->IsFireRainActive());
            EXPECT_EQ(driver->fireRainLightTint.Get(), tint);  // one tint per scene
        }
        // The driver is destroyed and one step run before the loop makes the next, so that the two
        // rounds do not overlap.
        engine::Destroy(driver->GetGameObject());
        Step(1);
    }
}

// A portal pulses when a monster is added close to it. The test fixes the reach, the order in
// which portals are tried, and that a hidden portal still takes its turn. Positions are in the 0
// to 1 space.
TEST_F(CombatEffectDispatchTest, AMonsterSteppingOutOfAPortalMakesItPulse) {
    CombatSceneController* driver = StartHeld();
    WorldModel& world = *driver->World();
    // Appended straight to the building list, so the order of these calls is the order in which
    // the portals are considered.
    auto portalAt = [&](float x, float y) {
        auto portal = std::make_shared<PortalEntity>(x, y, LevelBiomeType::Human, nullptr, 0);
        world.Buildings.push_back(portal);
        return portal;
    };
    // In list order: a far portal, a hidden (undrawn) one beside the second spot, then two drawn ones.
    const auto far = portalAt(0.2f, 0.3f);
    const auto hidden = portalAt(0.8f, 0.3f);
    hidden->IsVisible = false;
    const auto near = portalAt(0.5f, 0.45f);
    const auto behindHidden = portalAt(0.8f, 0.32f);
    held = false;
    Step(1);  // the views are made with the next tick
    held = true;
    auto viewOf = [&](const std::shared_ptr<PortalEntity>& p) {
        // Null means either no view or a view of another class, so the checks below also prove
        // that portals get their own view type.
        return dynamic_cast<PortalView*>(driver->ViewMirror().ViewFor(p->Id));
    };
    ASSERT_NE(viewOf(far), nullptr);
    ASSERT_NE(viewOf(near), nullptr);
    ASSERT_NE(viewOf(behindHidden), nullptr);
    ASSERT_EQ(viewOf(hidden), nullptr);
    // Starting below 1 makes a later reading of exactly 1 the mark of a fresh pulse.
    for (auto* view : {viewOf(far), viewOf(near), viewOf(behindHidden)}) ASSERT_LT(view->SpawnPulseAmount(), 1.f);
    CombatLightingManager& lighting = *driver->LightingManager();
    const engine::Color violet(0.82f, 0.32f, 1.f, 1.f);

    auto creepAt = [](float x, float y) {
        // The monster is not added to the world's lists. Announcing it to the dispatcher is enough
        // to trigger the portal.
        auto creep = std::make_shared<SimpleMonsterEntity>(0, nullptr, nullptr, nullptr);
        creep->X = x;
        creep->Y = y;
        return creep;
    };
    // 0.1 below the portal (0.01 squared) is within reach; the far portal stays still.
    lighting.ReleaseAllLights();
    Events(driver).NotifyEntityAdded(creepAt(0.5f, 0.35f));
    EXPECT_FLOAT_EQ(viewOf(near)->SpawnPulseAmount(), 1.f);
    EXPECT_LT(viewOf(far)->SpawnPulseAmount(), 1.f);
    // The light stands at the portal, y 0.45 x 800 = 360, and not at the monster, which would be
    // 280.
    const PointLightSlot* slot = FindLight(lighting, violet, 110.f);
    ASSERT_NE(slot, nullptr);
    EXPECT_FLOAT_EQ(slot->Light->GetTransform()->Position().x, 240.f);
    EXPECT_FLOAT_EQ(slot->Light->GetTransform()->Position().y, 360.f);
    EXPECT_FLOAT_EQ(slot->BaseIntensity, 1.3f);
    EXPECT_FLOAT_EQ(slot->Duration, 0.24f);

    // The first portal in reach is the one, even undrawn: the one behind it does not pulse.
    lighting.ReleaseAllLights();
    // Both portals at x 0.8 are 0.01 away from this spot, so distance cannot decide between them;
    // list order does. The hidden one is chosen and has no view, so neither a pulse nor a light
    // appears.
    Events(driver).NotifyEntityAdded(creepAt(0.8f, 0.31f));
    EXPECT_LT(viewOf(behindHidden)->SpawnPulseAmount(), 1.f);
    EXPECT_EQ(FindLight(lighting, violet, 110.f), nullptr);
    // Once that one is gone, the next in reach answers.
    hidden->IsActive = false;
    Events(driver).NotifyEntityAdded(creepAt(0.8f, 0.31f));
    EXPECT_FLOAT_EQ(viewOf(behindHidden)->SpawnPulseAmount(), 1.f);

    // Out of reach (0.15 away: 0.0225 squared), or not a monster: nothing.
    lighting.ReleaseAllLights();
    Events(driver).NotifyEntityAdded(creepAt(0.2f, 0.45f));
    EXPECT_LT(viewOf(far)->SpawnPulseAmount(), 1.f);
    // Placed exactly on the far portal, so distance would allow a pulse. Only the kind of the
    // entity keeps it still.
    Events(driver).NotifyEntityAdded(std::make_shared<PortalEntity>(0.2f, 0.3f, LevelBiomeType::Human, nullptr, 0));
    EXPECT_LT(viewOf(far)->SpawnPulseAmount(), 1.f);
    EXPECT_EQ(FindLight(lighting, violet, 110.f), nullptr);
}

// Calls the driver's strike method directly with a monster and its view, so no attack has to be
// played out. Bloom, light and shot record are then compared with the blade position the view
// reports.
TEST_F(CombatEffectDispatchTest, AWeaponEdgeStrikeSparksAtTheMonstersBlade) {
    CombatSceneController* driver = StartHeld();
    MuzzleCalibration::DebugDraw = true;
    struct Row {
        int32_t act;
        AnimDirectionType facing;
        int school;
        float angle;
    };
    // Act 2 strikes in school 1 and acts 0 and 1 in school 3. The angle follows the facing: left
    // 180, right 0, back 90, front 270.
    const Row rows[] = {
        {2, AnimDirectionType::Left, 1, 180.f},
        {0, AnimDirectionType::Right, 3, 0.f},
        {1, AnimDirectionType::Back, 3, 90.f},
        {2, AnimDirectionType::Front, 1, 270.f},
    };
    WorldModel& world = *driver->World();
    for (const Row& r : rows) {
        auto creep = std::make_shared<SimpleMonsterEntity>(r.act, nullptr, nullptr, nullptr);
        creep->X = 0.5f;
        creep->Y = 0.6f;
        creep->AnimDirection = r.facing;
        // The monster has to be in the world for one running tick, since that is when the mirror
        // makes its view. After that the battle is held again.
        world.Creeps.push_back(creep);
        held = false;
        Step(1);
        held = true;
        auto* view = dynamic_cast<MonsterView*>(driver->ViewMirror().ViewFor(creep->Id));
        ASSERT_NE(view, nullptr);
        CombatViewPoolManager& pool = *driver->ViewPool();
        const int blooms = pool.Blooms().ActiveCount();
        driver->LightingManager()->ReleaseAllLights();
        MuzzleCalibration::ClearDebugRecords();
        driver->EmitMeleeWeaponEdgeStrikeVfx(*creep, *view);
        // No step runs between the strike and this reading, so the blade is still where the strike
        // found it.
        const engine::Vec2 edge = view->GetMeleeWeaponEdgeWorldPos();
        ASSERT_EQ(pool.Blooms().ActiveCount(), blooms + 1);
        // The count taken before the strike is the index of the bloom it added.
        const BloomPulseVFX* bloom = pool.Blooms().Active(blooms);
        EXPECT_EQ(bloom->MagicType(), r.school);
        EXPECT_FLOAT_EQ(bloom->LogicalSize(), 80.f * 0.68f);
        EXPECT_FLOAT_EQ(bloom->GetTransform()->Position().x, edge.x);
        const PointLightSlot* slot = FindLight(*driver->LightingManager(), engine::Color(1.f, 0.82f, 0.48f, 1.f), 64.f);
        ASSERT_NE(slot, nullptr);
        EXPECT_FLOAT_EQ(slot->BaseIntensity, 0.85f);
        const auto& records = MuzzleCalibration::ActiveDebugRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Label, "MeleeStrike");
        EXPECT_NEAR(records[0].AngleDeg, r.angle, 1e-3f);
        EXPECT_EQ(records[0].OriginWorld, edge);
        // Marks the monster as gone so that it does not live on beside the next row's when the
        // battle runs its next tick.
        creep->IsActive = false;
        creep->IsDestroyed = true;
    }
}

// Events on the battle's own dispatcher must come out on the global bus: help topics when their
// number is positive, school changes with the full unlock state.
TEST_F(CombatEffectDispatchTest, HelpTopicsAndSchoolSwitchesReachTheBus) {
    LearnEverySchool();
    std::vector<int> topics;
    auto helpHandler = EventHandler<HelpTopicRequestedEvent>(this, EventHandler<HelpTopicRequestedEvent>::KeyOf(2),
                                                             [&](const HelpTopicRequestedEvent& e) { topics.push_back(e.TopicId); });
    GameEventBus::Subscribe(helpHandler);
    std::vector<CombatSchoolChangedEvent> schools;
    auto schoolHandler = EventHandler<CombatSchoolChangedEvent>(this, EventHandler<CombatSchoolChangedEvent>::KeyOf(3),
                                                                [&](const CombatSchoolChangedEvent& e) { schools.push_back(e); });
    // Must be subscribed before the driver starts, because starting a battle already sends a
    // school event and the test counts it.
    GameEventBus::Subscribe(schoolHandler);
    CombatSceneController* driver = StartHeld();
    ASSERT_EQ(schools.size(), 1u);  // the battle's start
    // Zero and negative topics are swallowed. A positive one, 7 here, is passed on unchanged.
    Events(driver).NotifyHelpTopicTriggered(0);
    Events(driver).NotifyHelpTopicTriggered(-3);
    EXPECT_TRUE(topics.empty());
    Events(driver).NotifyHelpTopicTriggered(7);
    EXPECT_EQ(topics, std::vector<int>{7});

    // Switches through the spell manager instead of raising the event by hand, so the whole path
    // from the switch to the bus is exercised. It relies on the schools learned at the top of the
    // test.
    ASSERT_TRUE(driver->Session()->Spells->TrySetSchool(MagicSchool::Death, driver->World()));
    ASSERT_EQ(schools.size(), 2u);
    EXPECT_EQ(schools[1].ActiveSchool, MagicSchool::Death);
    // A switch changes the active school alone; the unlock flags must match those sent at the
    // start.
    EXPECT_EQ(schools[1].FireUnlocked, schools[0].FireUnlocked);
    EXPECT_EQ(schools[1].IceUnlocked, schools[0].IceUnlocked);
    EXPECT_EQ(schools[1].DeathUnlocked, schools[0].DeathUnlocked);
    EXPECT_TRUE(schools[1].DeathUnlocked);
    EXPECT_FALSE(schools[1].SchoolLockedByChallenge);
    // Both handlers write into this test's local vectors, so they have to leave the bus before
    // those go out of scope.
    GameEventBus::Unsubscribe(helpHandler);
    GameEventBus::Unsubscribe(schoolHandler);
}

TEST_F(CombatEffectDispatchTest, AChallengeWithOneSchoolLocksTheSchoolPicker) {
    LearnEverySchool();
    struct Row {
        const char* level;
        bool locked;
    };
    for (const Row& r : {Row{"ch_f_1", true}, Row{"h_2", false}}) {
        // Declared inside the loop so that an event from the previous level cannot satisfy this
        // one.
        std::optional<CombatSchoolChangedEvent> heard;
        auto handler = EventHandler<CombatSchoolChangedEvent>(this, EventHandler<CombatSchoolChangedEvent>::KeyOf(4),
                                                              [&](const CombatSchoolChangedEvent& e) { heard = e; });
        GameEventBus::Subscribe(handler);
        // The start of the battle sends the event being tested, so the handler above has to be in
        // place first.
        CombatSceneController* driver = StartHeld(r.level);
        ASSERT_TRUE(heard.has_value()) << r.level;
        EXPECT_EQ(heard->SchoolLockedByChallenge, r.locked) << r.level;
        GameEventBus::Unsubscribe(handler);
        engine::Destroy(driver->GetGameObject());
        Step(1);
    }
}

// Follows one bloom through its life in the pool: frozen while held, shrinking per tick, hidden
// when over, then handed out again for the next request.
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
    // One tick multiplies the size by 0.96, taking 40 to 38.4. The starting 40 is the base of 80
    // at scale 0.5.
    EXPECT_FLOAT_EQ(bloom->LogicalSize(), 40.f * 0.96f);
    Step(20);  // a half-scale bloom is over on its 17th tick and waits, hidden, for the next
    EXPECT_FALSE(bloom->IsActive());
    EXPECT_FALSE(bloom->GetGameObject()->ActiveSelf());
    EXPECT_GE(pool.Blooms().IdleCount(), 1);
    // The next bloom reuses it.
    Events(driver).RequestVfx("bloom", 0.5f, 0.5f, 1.f, 1.f);
    // Compares pointers: the same object must come back, not a new one of equal looks.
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
    // The x follows the request, 0.8 x 480 = 384. The y does not: 0.6 x 800 would be 480, but the
    // target is at 100.
    EXPECT_EQ(siphon->Target(), (engine::Vec2{384.f, 100.f}));
    EXPECT_TRUE(siphon->IsActive());

    Events(driver).RequestFloatingOrbGain(0.25f, 0.5f, 4);
    ASSERT_EQ(pool.OrbTexts().ActiveCount(), 1);
    const AddOrbFloatingTextVFX* orbs = pool.OrbTexts().Active(0);
    EXPECT_EQ(orbs->plusLabel->text, "+4");
    EXPECT_FLOAT_EQ(orbs->GetTransform()->Position().x, 120.f);
    EXPECT_FALSE(orbs->destroyOnComplete);  // the battle keeps its popups

    // The popup pool is static, so popups are counted relative to those already active.
    const int popups = ThermalResonancePopupVFX::ActiveCount();
    Events(driver).RequestVfx("thermal_resonance", 0.5f, 0.25f, 0.f, 1.f);
    Events(driver).RequestVfx("thermal_resonance", 0.5f, 0.25f, 1.5f, 1.f);
    EXPECT_EQ(ThermalResonancePopupVFX::ActiveCount(), popups + 2);
    // While a battle runs, popups and circles leave their stepping to it. That is why they stand
    // still when the battle is held.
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
    // The pools are static and outlive the driver, so anything left active here would reach the
    // next battle.
    EXPECT_EQ(ThermalResonancePopupVFX::PooledActiveCount(), 0);
    EXPECT_EQ(ArcaneRuneDecalVFX::PooledActiveCount(), 0);
    EXPECT_FALSE(ThermalResonancePopupVFX::UseExternalSimulationStep());
    EXPECT_FALSE(ArcaneRuneDecalVFX::UseExternalSimulationStep());
}

// Two things run side by side: the fan that is drawn and the land's own remaining ticks in the
// spell manager. The test drives them apart on purpose to show which one governs the battle's
// flag.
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
    // The fan starts with 151 ticks, which is why the waits of 160 steps further down are sure to
    // outlast it.
    EXPECT_EQ(fan->RemainingTicks(), 151);
    Events(driver).NotifyDeadLandStateChanged(true, 0);  // active without ticks: nothing
    EXPECT_EQ(fan->RemainingTicks(), 151);
    // A state change with ticks replaces the fan's remaining time, so 151 becomes 400 rather than
    // being added to. The change to inactive below ends the fan at once.
    Events(driver).NotifyDeadLandStateChanged(true, 400);
    EXPECT_EQ(fan->RemainingTicks(), 400);
    Events(driver).NotifyDeadLandStateChanged(false, 0);
    EXPECT_FALSE(fan->IsActive());

    // When the fan runs out while the land itself still runs, the flag stays on.
    SpellCastManager& spells = *driver->Session()->Spells;
    // 1000 ticks are far more than the 160 steps that follow, so the land still has several
    // hundred left when the fan runs out.
    spells.SetDeadLandRemainingTicks(1000);  // quietly: no event
    Events(driver).RequestVfx("dead_land_start", 0.5f, 0.5f, 1.f, 100.f);
    held = false;
    Step(160);
    EXPECT_FALSE(fan->IsActive());
    EXPECT_TRUE(spells.IsDeadLandActive());
    // Once the land is over, the fan's end switches the battle's dead-land flag off.
    spells.SetDeadLandRemainingTicks(0);
    // Set by hand while the land has no ticks left, so that reading false at the end proves
    // something cleared it during the steps.
    driver->Session()->Calculator->IsDeadLandActive = true;
    Events(driver).RequestVfx("dead_land_start", 0.5f, 0.5f, 1.f, 100.f);
    Step(160);
    EXPECT_FALSE(fan->IsActive());
    EXPECT_FALSE(driver->Session()->Calculator->IsDeadLandActive);
}

// Saves a battle with dead land running, destroys its driver and resumes from the snapshot. The
// new driver has heard no start event, so it has to light the fan from the restored state alone.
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
    // Taken right after the ticks were set, with no step between, so the snapshot must hold
    // exactly 900.
    auto snapshot = first->CaptureMidBattleSnapshot();
    ASSERT_TRUE(snapshot.has_value());
    ASSERT_EQ(snapshot->deadLandRemainingTicks, 900);
    ASSERT_TRUE(ServiceLocator::Get<ISaveService>().SaveBattleSnapshot(*snapshot));
    engine::Destroy(first->GetGameObject());
    Step(1);

    // The router is told to resume before the new driver is made, and that driver gets no level of
    // its own here, so it has to learn its battle from the router.
    Router()->StartBattle("h_2", GameMode::Normal, true);
    CombatSceneController* resumed = MakeDriver();
    Step(1);
    ASSERT_TRUE(resumed->IsInitialized());
    ASSERT_TRUE(resumed->Session()->Effects->IsDeadLandActive());
    DeadLandFanVFX* fan = resumed->ViewPool()->GetOrCreateDeadLandVfx();
    ASSERT_NE(fan, nullptr);
    EXPECT_TRUE(fan->IsActive());
    // An active fan whose renderer is off would count down without being seen, so both are
    // checked.
    EXPECT_TRUE(fan->Renderer()->Enabled());
    const int32_t land = resumed->Session()->Effects->DeadLandRemainingTicks();
    // A little below 900 is allowed for the ticks run since resuming. The fan may differ from the
    // land by up to 3 ticks, as the two count separately.
    EXPECT_GT(land, 850);
    EXPECT_NEAR(fan->RemainingTicks(), land, 3);
}

}  // namespace
}  // namespace gv::test
