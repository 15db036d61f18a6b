/*
 * Checks the shipped prefab catalog against the templates registered by the shared fixture. One
 * part counts fields that resolve to nothing, by emptying a field, misnaming another and finally
 * resetting the engine. Another asks the catalog for monsters and hazards by kind, including
 * out-of-range enum values, to pin down the fallbacks. The rest instantiates templates by the
 * catalog's keys and looks for the components that the combat views rely on.
 */
#include <gtest/gtest.h>

#include "CombatViewTestSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/MagicFieldParticleBar.h"
#include "vfx/MotionInkTrailVFX.h"
#include "vfx/OrbGravityWellVFX.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv::test {
namespace {

class CombatPrefabCatalogTest : public CombatViewTest {};

TEST_F(CombatPrefabCatalogTest, ShippedSetIsComplete) {
    // Starts at -1 so that the 0 expected below proves the call wrote the count.
    int missing = -1;
    EXPECT_TRUE(catalog.ValidateAllAssigned(missing));
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(CombatPrefabCatalogSO::ExpectedCombatPrefabCount + CombatPrefabCatalogSO::ExpectedVfxPrefabCount,
              CombatPrefabCatalogSO::ExpectedTotalPrefabCount);
}

TEST_F(CombatPrefabCatalogTest, EmptyOrUnregisteredFieldsCountAsMissing) {
    // Two ways of being missing, one field each: an empty key and a key under which no template is
    // registered. Both count, hence 2.
    catalog.vfxFireRainLightPrefab.clear();
    catalog.lichPrefab = "no_such_template";
    int missing = 0;
    EXPECT_FALSE(catalog.ValidateAllAssigned(missing));
    EXPECT_EQ(missing, 2);
    // An engine reset drops the templates: every field is then missing.
    engine::ResetEngineForTests();
    EXPECT_FALSE(CombatViewTemplates::MakeCatalog().ValidateAllAssigned(missing));
    EXPECT_EQ(missing, 31);
}

TEST_F(CombatPrefabCatalogTest, MonsterAndHazardLookups) {
    using A = MonsterArchetype;
    // The second argument asks for the group variant. Simple and Fly give their usual template
    // either way; only Whisp has a separate one here.
    const auto* simple = catalog.GetMonsterPrefab(A::Simple, false);
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->name, "monsterSimplePrefab");
    EXPECT_EQ(catalog.GetMonsterPrefab(A::None, false), simple);
    EXPECT_EQ(catalog.GetMonsterPrefab(A::Simple, true), simple);
    // 77 is no declared archetype; like None, it falls back to the simple monster instead of
    // giving null.
    EXPECT_EQ(catalog.GetMonsterPrefab(static_cast<A>(77), false), simple);
    EXPECT_EQ(catalog.GetMonsterPrefab(A::Heavy, false)->name, "monsterDestroyerPrefab");
    EXPECT_EQ(catalog.GetMonsterPrefab(A::Fly, true)->name, "monsterFlyPrefab");
    EXPECT_EQ(catalog.GetMonsterPrefab(A::Mage, false)->name, "monsterMagePrefab");
    EXPECT_EQ(catalog.GetMonsterPrefab(A::Whisp, false)->name, "whispPrefab");
    EXPECT_EQ(catalog.GetMonsterPrefab(A::Whisp, true)->name, "whispGroupPrefab");

    using K = ChallengeHazardKind;
    EXPECT_EQ(catalog.GetChallengeHazardPrefab(K::LavaBall)->name, "chLavaBallPrefab");
    EXPECT_EQ(catalog.GetChallengeHazardPrefab(K::IceBall)->name, "chIceBallPrefab");
    EXPECT_EQ(catalog.GetChallengeHazardPrefab(K::DeathStatue)->name, "chDeathStatuePrefab");
    EXPECT_EQ(catalog.GetChallengeHazardPrefab(K::MagicSchoolSwitcher)->name, "chMagicSchoolSwitcherPrefab");
    // An unknown kind falls back to the lava ball. Once that field is emptied the fallback has
    // nothing to give, and the lookup returns null rather than some other hazard.
    EXPECT_EQ(catalog.GetChallengeHazardPrefab(static_cast<K>(9))->name, "chLavaBallPrefab");
    catalog.chLavaBallPrefab.clear();
    EXPECT_EQ(catalog.GetChallengeHazardPrefab(static_cast<K>(9)), nullptr);
}

TEST_F(CombatPrefabCatalogTest, EveryEntityTemplateBuildsItsView) {
    // Pointers to the catalog's own strings, so a failure prints the key of the template that
    // broke.
    for (const std::string* name : {&catalog.targetHousePrefab, &catalog.portalPrefab, &catalog.buildingObstaclePrefab,
                                    &catalog.crystalBarrierPrefab, &catalog.spellProjectilePrefab,
                                    &catalog.chLavaBallPrefab, &catalog.monsterSimplePrefab, &catalog.meteorPrefab}) {
        auto* view = Make<EntityViewBase>(*name);
        ASSERT_NE(view, nullptr) << *name;
        EXPECT_NE(view->MainRenderer(), nullptr) << *name;
        // The main sprite must sit on an object other than the view's root.
        EXPECT_NE(view->MainRenderer()->GetGameObject(), view->GetGameObject()) << *name;
        EXPECT_NE(view->SheetAnimator(), nullptr) << *name;
        // A fresh view hides its health bar root until something turns it on.
        EXPECT_FALSE(view->hpBarRoot->ActiveSelf()) << *name;
    }
}

TEST_F(CombatPrefabCatalogTest, MagicFieldTemplatesCarryTheirVisuals) {
    auto* bar = engine::Instantiate(catalog.magicFieldViewPrefab);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->GetComponent<MagicFieldParticleBar>(), nullptr);
    auto* well = engine::Instantiate(catalog.orbWellViewPrefab);
    ASSERT_NE(well, nullptr);
    EXPECT_NE(well->GetComponent<OrbGravityWellVFX>(), nullptr);
    auto* ink = engine::Instantiate(catalog.vfxMotionInkTrailPrefab);
    ASSERT_NE(ink, nullptr);
    EXPECT_NE(ink->GetComponent<MotionInkTrailVFX>(), nullptr);
    auto* anim = engine::Instantiate(catalog.vfxAnimEffectPrefab);
    ASSERT_NE(anim, nullptr);
    EXPECT_NE(anim->GetComponent<SpriteSheetAnimator>(), nullptr);
}

}  // namespace
}  // namespace gv::test
