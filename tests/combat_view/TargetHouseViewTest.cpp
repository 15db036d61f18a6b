/*
 * Checks how a house view sizes its tower, shows health and shield, and lights its crystal. Static
 * rules come first, then views from the catalog prefab go through ConfigureHouse, SetHealthRatio,
 * SetIceShieldActive and StepAnimationTick. The low-health warning and the shield share one rim,
 * red for the first and ice blue for the second, and dropping the shield must not wipe the
 * warning. The view compares health with its last value and knows whether the shield is already
 * up, so the order of calls decides what counts as a hit or a raise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CombatViewTestSupport.h"
#include "combat_view/ContactShadowBinder.h"
#include "combat_view/TargetHouseView.h"
#include "core/GameConstants.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv::test {
namespace {

TEST(TargetHouseRules, SpireHeightBarAndWarning) {
    EXPECT_FLOAT_EQ(TargetHouseView::ResolveNormalizedSpireVisualHeight("v_tower", 10.f), 204.f);
    EXPECT_FLOAT_EQ(TargetHouseView::ResolveNormalizedSpireVisualHeight("a_tower_big", 10.f), 204.f);
    EXPECT_FLOAT_EQ(TargetHouseView::ResolveNormalizedSpireVisualHeight("h_tower", 10.f), 186.f);
    // With an empty key the given height is clamped to 176..206: 10 is raised, 300 is cut and 190
    // passes unchanged.
    EXPECT_FLOAT_EQ(TargetHouseView::ResolveNormalizedSpireVisualHeight("", 10.f), 176.f);
    EXPECT_FLOAT_EQ(TargetHouseView::ResolveNormalizedSpireVisualHeight("", 300.f), 206.f);
    EXPECT_FLOAT_EQ(TargetHouseView::ResolveNormalizedSpireVisualHeight("", 190.f), 190.f);

    // The bar sits 12 above the top of the tower: 186 / 2 + 12 = 105. A full fill is 0.86 x 80 =
    // 68.8 wide, and the background adds 2 on each side.
    const auto bar = TargetHouseView::ComputeHouseBar(80.f, 186.f, 0.5f);
    EXPECT_FLOAT_EQ(bar.rootY, 105.f);
    EXPECT_FLOAT_EQ(bar.backgroundWidth, 0.86f * 80.f + 4.f);
    EXPECT_FLOAT_EQ(bar.backgroundHeight, 11.5f);
    EXPECT_FLOAT_EQ(bar.fillWidth, 0.5f * 0.86f * 80.f);
    EXPECT_FLOAT_EQ(bar.fillHeight, 7.5f);
    // The fill shrinks toward the left. At half health it is 34.4 wide and centred at -17.2, so
    // its left edge is at -34.4, the same as that of a full bar.
    EXPECT_FLOAT_EQ(bar.fillLocalX, -0.25f * 0.86f * 80.f);
    // The fill's full width is kept within 52..84: 0.86 x 20 = 17.2 is raised and 0.86 x 200 = 172
    // is cut.
    EXPECT_FLOAT_EQ(TargetHouseView::ComputeHouseBar(20.f, 100.f, 1.f).fillWidth, 52.f);
    EXPECT_FLOAT_EQ(TargetHouseView::ComputeHouseBar(200.f, 100.f, 1.f).fillWidth, 84.f);

    // The range is open at both ends: 0.35 is not low yet, and 0 no longer warns.
    EXPECT_FALSE(TargetHouseView::IsLowHpWarningRatio(0.35f));
    EXPECT_TRUE(TargetHouseView::IsLowHpWarningRatio(0.349f));
    EXPECT_FALSE(TargetHouseView::IsLowHpWarningRatio(0.f));
}

TEST(TargetHouseRules, CrystalPulse) {
    const engine::Color healthy{0.28f, 0.9f, 1.f, 1.f};
    // Warning: about 26 ticks a cycle, red, rim pulsing.
    const auto peak = TargetHouseView::ComputeCrystalPulse(0, true, false, healthy);
    EXPECT_TRUE(peak.setsRim);
    EXPECT_FLOAT_EQ(peak.rimStrength, 0.5f);
    EXPECT_FLOAT_EQ(peak.lightIntensity, 0.85f + 0.45f);
    EXPECT_NEAR(peak.haloColor.g, 0.23f + 0.49f * 0.225f, 1e-6f);
    EXPECT_FLOAT_EQ(peak.haloSize, 1.55f * 31.5f);
    EXPECT_EQ(peak.lightColor, engine::Color(1.f, 0.23f, 0.19f, 1.f));
    // Calm: the art's colour, pulled toward ice while shielded, no rim change.
    const auto calm = TargetHouseView::ComputeCrystalPulse(0, false, false, healthy);
    // False means the pulse offers no rim value, so a rim set by the shield can stay.
    EXPECT_FALSE(calm.setsRim);
    EXPECT_EQ(calm.lightColor, healthy);
    EXPECT_FLOAT_EQ(calm.haloColor.a, 0.45f);
    // The sine is zero at tick 0 and leaves the base of 0.6; near its top at tick 22 it adds 0.08.
    EXPECT_FLOAT_EQ(calm.lightIntensity, 0.6f);
    const auto shielded = TargetHouseView::ComputeCrystalPulse(0, false, true, healthy);
    // The shield moves the colour 55 percent of the way to ice, which takes red from 0.28 to
    // 0.2195.
    EXPECT_NEAR(shielded.lightColor.r, 0.28f + (0.17f - 0.28f) * 0.55f, 1e-6f);
    const int quarter = 22;  // sin(0.07 x 22) is about 1
    EXPECT_NEAR(TargetHouseView::ComputeCrystalPulse(quarter, false, false, healthy).lightIntensity, 0.68f, 1e-3f);
}

class TargetHouseViewTest : public CombatViewTest {
protected:
    TargetHouseView* MakeHouse() { return Make<TargetHouseView>(catalog.targetHousePrefab); }
};

TEST_F(TargetHouseViewTest, ConfigureDrawsTheSpireWithItsFeetInPlace) {
    auto* house = MakeHouse();
    ASSERT_NE(house, nullptr);
    house->ConfigureHouse(&registry, "v_tower", 240.f, 400.f, 100.f, 150.f, false, true);
    // The 150 passed in gives way to the 204 for this art, and the width follows as 0.72 x 204 =
    // 146.88.
    EXPECT_FLOAT_EQ(house->LogicalHeight(), 204.f);
    EXPECT_FLOAT_EQ(house->LogicalWidth(), 146.88f);
    // The tower grew by 54 and its centre rises by 0.48 of that, 25.92. The lower edge so stays
    // nearly in place: 325 for the given size, 323.92 for the drawn one.
    EXPECT_NEAR(house->GetTransform()->Position().y, 425.92f, 1e-3f);
    EXPECT_EQ(house->ContactShadow()->Profile(), ContactShadowProfile::TargetTower);
    EXPECT_EQ(house->roofLightOffsetFraction, engine::Vec2(0.f, 0.31f));
    auto* light = house->CrystalPointLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetGameObject()->Name(), "CrystalApexPointLight2D");
    EXPECT_TRUE(light->Enabled());
    EXPECT_FLOAT_EQ(light->intensity, 1.05f);
    EXPECT_FLOAT_EQ(light->pointLightOuterRadius, 76.f);
    EXPECT_EQ(light->color, engine::Color(1.f, 0.8f, 0.28f, 1.f));
    auto* halo = house->roofLightRenderer.Get();
    EXPECT_TRUE(halo->Enabled());
    ASSERT_NE(halo->sharedMaterial(), nullptr);
    EXPECT_EQ(halo->sharedMaterial()->name, "TowerCrystalApexHaloAdditiveMat");
    ASSERT_NE(halo->sprite, nullptr);
    EXPECT_EQ(halo->sprite->name, "TowerCrystalSoftGlowSprite");
    // Apex: the drawn height times the art's fraction, above the centre.
    EXPECT_NEAR(halo->GetTransform()->LocalPosition().y, 204.f * 0.31f, 1e-3f);
    // The getter must agree with the halo: both are 63.24 above the centre, which puts the apex at
    // y 489.16.
    EXPECT_NEAR(house->GetCrystalApexWorldPos().y, 425.92f + 204.f * 0.31f, 1e-3f);
    EXPECT_EQ(halo->sortingOrder, house->BaseSortingOrder() + 1);

    auto* empty = MakeHouse();
    // The empty key is replaced by h_tower before the height is worked out; the rule for an empty
    // key would have turned 100 into 176.
    empty->ConfigureHouse(&registry, "", 100.f, 100.f, 80.f, 100.f, false, true);
    EXPECT_EQ(empty->TowerTextureKey(), "h_tower");
    EXPECT_FLOAT_EQ(empty->LogicalHeight(), 186.f);
    EXPECT_EQ(empty->roofLightOffsetFraction, engine::Vec2(0.f, 0.37f));
}

TEST_F(TargetHouseViewTest, HealthBarCracksAndWarning) {
    auto* house = MakeHouse();
    house->ConfigureHouse(&registry, "h_tower", 240.f, 400.f, 80.f, 120.f, false, true);
    // A bar at full health is hidden, and the first lower value brings it back.
    house->SetHealthRatio(1.f);
    EXPECT_FALSE(house->hpBarRoot->ActiveSelf());
    house->SetHealthRatio(0.5f);
    ASSERT_TRUE(house->hpBarRoot->ActiveSelf());
    float w = 0.f, h = 0.f;
    house->GetRenderedMainSpriteSize(w, h);
    // The bar follows the rendered height and not the 120 passed to ConfigureHouse, so it stays
    // clear of the enlarged tower.
    EXPECT_FLOAT_EQ(house->hpBarRoot->GetTransform()->LocalPosition().y, h / 2.f + 12.f);
    EXPECT_EQ(house->hpBgRenderer->color, engine::Color(0.08f, 0.06f, 0.14f, 0.94f));
    EXPECT_FLOAT_EQ(house->CurrentDamageCrack(), 0.5f);
    EXPECT_FALSE(house->IsLowHpWarning());
    house->SetHealthRatio(0.349f);
    EXPECT_TRUE(house->IsLowHpWarning());
    // The step runs the crystal pulse, after which light and rim show the same warning red.
    house->StepAnimationTick();
    EXPECT_EQ(house->CrystalPointLight()->color, engine::Color(1.f, 0.23f, 0.19f, 1.f));
    EXPECT_EQ(house->RimColor(), engine::Color(1.f, 0.23f, 0.19f, 1.f));
    house->SetHealthRatio(0.f);
    EXPECT_FALSE(house->IsLowHpWarning());
}

TEST_F(TargetHouseViewTest, HexShieldFlashesWhenRaisedAndWhenHit) {
    auto* house = MakeHouse();
    house->ConfigureHouse(&registry, "h_tower", 240.f, 400.f, 80.f, 120.f, false, true);
    // Gives the view a health value to compare with, so the later changes are measured from 0.9.
    house->SetHealthRatio(0.9f);
    house->SetIceShieldActive(true);
    ASSERT_TRUE(house->IsUsingHexShieldShader());
    auto* dome = house->iceShieldDomeRenderer.Get();
    EXPECT_TRUE(dome->Enabled());
    EXPECT_EQ(dome->sharedMaterial()->shader()->Name(), "Glintvane/2D/HexIceShield");
    EXPECT_EQ(dome->sprite->name, "TowerHexShieldQuad");
    EXPECT_EQ(dome->sortingLayerName(), "Effects");
    EXPECT_EQ(dome->sortingOrder, 4);
    // Raising the shield starts a weaker flash, 0.85, than the 1 set by a hit further down.
    EXPECT_FLOAT_EQ(BlockFloat(dome, GlintvaneShaderIds::ImpactPulse), 0.85f);
    EXPECT_FLOAT_EQ(BlockFloat(dome, GlintvaneShaderIds::HexScale), 6.5f);
    EXPECT_FLOAT_EQ(BlockFloat(dome, GlintvaneShaderIds::Alpha), 0.72f);
    EXPECT_EQ(house->RimColor(), engine::Color(0.17f, 0.9f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(house->RimBaseStrength(), 0.45f);
    int ticks = 0;
    // Re-applying an active shield must not restart the flash. If it did, the pulse would not run
    // out, and the limit of 50 ticks would end the loop instead.
    while (house->ShieldImpactPulse() > 0.f && ticks < 50) {
        house->SetIceShieldActive(true);  // the driver re-applies it every tick
        house->StepAnimationTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 15);
    // A loss of 0.0004 is too small to count, while the drop to 0.7 sets the pulse to 1.
    house->SetHealthRatio(0.8996f);  // not a hit
    EXPECT_FLOAT_EQ(house->ShieldImpactPulse(), 0.f);
    house->SetHealthRatio(0.7f);
    EXPECT_FLOAT_EQ(house->ShieldImpactPulse(), 1.f);
    // At 0.7 there is no warning, so nothing else claims the rim and its strength returns to 0.
    house->SetIceShieldActive(false);
    EXPECT_FALSE(dome->Enabled());
    EXPECT_FLOAT_EQ(house->RimBaseStrength(), 0.f);
}

TEST_F(TargetHouseViewTest, WarningKeepsItsRedRimWhenTheShieldDrops) {
    auto* house = MakeHouse();
    house->ConfigureHouse(&registry, "h_tower", 240.f, 400.f, 80.f, 120.f, false, true);
    // The order matters: the shield colours the rim first, then low health has to take it over.
    house->SetHealthRatio(1.f);
    house->SetIceShieldActive(true);
    house->SetHealthRatio(0.2f);
    house->StepAnimationTick();
    // Dropping the shield clears the rim in the calm case, but 0.2 is inside the warning range, so
    // the red has to survive.
    house->SetIceShieldActive(false);
    EXPECT_EQ(house->RimColor(), engine::Color(1.f, 0.23f, 0.19f, 1.f));
    EXPECT_GT(house->RimBaseStrength(), 0.f);
}

TEST_F(TargetHouseViewTest, FrameDomeWithoutTheShieldShader) {
    engine::Shader::SetSearchRoot("/nonexistent");  // no game shaders at all
    AddEntry(registry, "tower_ice_shiled", 6);
    auto* house = MakeHouse();
    house->ConfigureHouse(&registry, "h_tower", 240.f, 400.f, 80.f, 120.f, false, true);
    // Without the hex shader the dome uses the six-frame sheet, played once with a callback at its
    // end and not as a loop.
    house->SetIceShieldActive(true);
    EXPECT_FALSE(house->IsUsingHexShieldShader());
    EXPECT_TRUE(house->iceShieldAnimator->IsPlaying());
    EXPECT_EQ(house->iceShieldAnimator->PlayMode(), SpriteSheetPlayMode::OnceWithCallback);
    EXPECT_NEAR(house->iceShieldDomeRenderer->GetTransform()->LocalPosition().y, 28.333334f, 1e-5f);
    engine::Shader::ResetLibraryForTests();
}

}  // namespace
}  // namespace gv::test
