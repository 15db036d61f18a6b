/*
 * Checks how a portal view turns ticks, spawn events and health values into scale, swirl, rim,
 * crack and light. The static rules are tested with plain numbers first; the fixture tests then
 * configure a portal made from the catalog prefab and read the results from its renderers and
 * light. Two decaying values link the parts: a spawn pulse behind swirl and light, and a scale
 * pulse behind the sprite's size. Both move on in StepAnimationTick, so the tests run enough ticks
 * to settle the view before the next event.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CombatViewTestSupport.h"
#include "combat_view/PortalView.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv::test {
namespace {

TEST(PortalRules, LooksAndPulses) {
    const auto asia = PortalView::GetLook(true);
    const auto other = PortalView::GetLook(false);
    EXPECT_STREQ(asia.spriteKey, "a_portal");
    EXPECT_STREQ(other.spriteKey, "h_portal");
    EXPECT_FLOAT_EQ(asia.hpBarOffsetYFraction, 0.3f);
    EXPECT_EQ(other.lightColor, engine::Color(0.72f, 0.32f, 1.f, 1.f));
    EXPECT_EQ(asia.rimColor, engine::Color(0.95f, 0.28f, 0.5f, 1.f));
    // The pulse adds 1.8 per unit to a resting speed of 1.6: 1.6 + 1.8 x 0.6 = 2.68. Light stops
    // rising at a pulse of 1, so 3 gives 1.85 too.
    EXPECT_FLOAT_EQ(PortalView::SwirlSpeed(0.6f), 2.68f);
    EXPECT_FLOAT_EQ(PortalView::LightIntensity(1.f), 1.85f);
    EXPECT_FLOAT_EQ(PortalView::LightIntensity(3.f), 1.85f);

    // A spawn pulse: gone after 23 ticks, the scale within 0.001 of 1 after 28.
    float spawn = 1.f, scale = 1.12f;
    int spawnTicks = 0, scaleTicks = 0;
    for (int n = 1; n <= 40; ++n) {
        PortalView::StepPulse(spawn, scale);
        // Closed form of the decay: the excess over 1 shrinks by a factor of 0.84 a tick, from
        // 0.12 to 0.1008 after the first.
        EXPECT_NEAR(scale, 1.f + 0.12f * std::pow(0.84f, static_cast<float>(n)), 1e-5f);
        if (spawn <= 0.f && spawnTicks == 0) spawnTicks = n;
        if (std::abs(scale - 1.f) <= 0.001f && scaleTicks == 0) scaleTicks = n;
    }
    EXPECT_EQ(spawnTicks, 23);
    EXPECT_EQ(scaleTicks, 28);
}

class PortalViewTest : public CombatViewTest {
protected:
    PortalView* MakePortal() { return Make<PortalView>(catalog.portalPrefab); }
    float Swirl(PortalView* p) { return BlockFloat(p->swirlOverlayRenderer.Get(), GlintvaneShaderIds::SwirlSpeed); }
};

TEST_F(PortalViewTest, NewPortalBurstsThenSettles) {
    AddEntry(registry, "h_portal", 16);
    auto* portal = MakePortal();
    portal->ConfigurePortal(&registry, false, 240.f, 600.f, 64.5f, 129.f);
    ASSERT_TRUE(portal->IsUsingVortexShader());
    EXPECT_EQ(portal->sheetAnimator->FrameCount(), 16);
    EXPECT_FALSE(portal->sheetAnimator->IsPlaying());
    // Equals SwirlSpeed(0.6), so configuring starts a burst weaker than the full pulse of 1.
    EXPECT_FLOAT_EQ(Swirl(portal), 2.68f);
    auto* light = portal->PortalLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetGameObject()->Name(), "PortalRiftPointLight2D");
    EXPECT_FLOAT_EQ(light->pointLightOuterRadius, 110.f);
    // Fourteen ticks run the 0.6 burst down to zero and leave the resting values, speed 1.6 and
    // intensity 0.95.
    for (int i = 0; i < 14; ++i) portal->StepAnimationTick();
    EXPECT_FLOAT_EQ(Swirl(portal), 1.6f);
    EXPECT_FLOAT_EQ(light->intensity, 0.95f);
    // The driver picks frames; the view never steps the rift clip itself.
    portal->sheetAnimator->SetFrame(11);
    portal->StepAnimationTick();
    EXPECT_EQ(portal->sheetAnimator->CurrentFrameIndex(), 11);
    EXPECT_EQ(portal->swirlOverlayRenderer->sortingOrder, portal->BaseSortingOrder() + 1);
}

TEST_F(PortalViewTest, SpawnAndDamagePulses) {
    auto* portal = MakePortal();
    // Sprite and configured size are both 64 x 128, so the fit scale is 1 and LocalScale shows the
    // pulse itself.
    portal->mainRenderer->sprite = SizedSprite(64.f, 128.f);
    portal->ConfigurePortal(&registry, true, 240.f, 600.f, 64.f, 128.f);
    for (int i = 0; i < 30; ++i) portal->StepAnimationTick();
    portal->TriggerMonsterSpawnPulse();
    EXPECT_FLOAT_EQ(portal->ScalePulse(), 1.12f);
    EXPECT_FLOAT_EQ(portal->mainRenderer->GetTransform()->LocalScale().x, 1.12f);
    portal->StepAnimationTick();
    EXPECT_NEAR(portal->mainRenderer->GetTransform()->LocalScale().x, 1.f + 0.12f * 0.84f, 1e-5f);
    // The argument is clamped to 0.85..1.25 and becomes the scale pulse.
    portal->SetSpawnPulse(2.f);
    EXPECT_FLOAT_EQ(portal->ScalePulse(), 1.25f);
    portal->SetSpawnPulse(0.5f);
    EXPECT_FLOAT_EQ(portal->ScalePulse(), 0.85f);
    // Lets both pulses die out, so that the 0.75 below can come from the health drop alone.
    for (int i = 0; i < 40; ++i) portal->StepAnimationTick();

    portal->SetHealthRatio(0.8f);  // first value: cracks, no flash
    EXPECT_FLOAT_EQ(portal->CurrentDamageCrack(), 0.2f);
    EXPECT_FLOAT_EQ(BlockFloat(portal->mainRenderer.Get(), GlintvaneShaderIds::RimStrength), 0.f);
    portal->SetHealthRatio(0.6f);
    EXPECT_FLOAT_EQ(portal->SpawnPulseAmount(), 0.75f);
    EXPECT_EQ(portal->RimColor(), engine::Color(1.f, 0.25f, 0.55f, 1.f));
    EXPECT_FLOAT_EQ(BlockFloat(portal->mainRenderer.Get(), GlintvaneShaderIds::RimStrength), 0.9f);
    // The glitch follows the health lost, 1 - 0.6 = 0.4, and not the size of the last hit, which
    // was 0.2.
    EXPECT_NEAR(BlockFloat(portal->swirlOverlayRenderer.Get(), GlintvaneShaderIds::DamageGlitch), 0.4f, 1e-6f);
    EXPECT_EQ(BlockColor(portal->swirlOverlayRenderer.Get(), GlintvaneShaderIds::CoreColor),
              engine::Color(1.f, 0.62f, 0.92f, 1.f));
    portal->ResetForPool();
    EXPECT_FALSE(portal->swirlOverlayRenderer->Enabled());
    EXPECT_FALSE(portal->PortalLight()->Enabled());
}

TEST_F(PortalViewTest, WithoutTheVortexShaderTheOverlayStaysHidden) {
    engine::Shader::SetSearchRoot("/nonexistent");
    AddEntry(registry, "h_portal", 0);
    auto* portal = MakePortal();
    portal->ConfigurePortal(&registry, false, 240.f, 600.f, 64.f, 128.f);
    EXPECT_FALSE(portal->IsUsingVortexShader());
    EXPECT_FALSE(portal->swirlOverlayRenderer->Enabled());
    EXPECT_FALSE(portal->sheetAnimator->IsPlaying());
    EXPECT_LT(portal->sheetAnimator->FrameCount(), 2);
    // The pulse still reaches the light without the overlay: intensity climbs from the resting
    // 0.95 to above 1.5, even after a tick of decay.
    portal->TriggerMonsterSpawnPulse();
    portal->StepAnimationTick();
    EXPECT_GT(portal->PortalLight()->intensity, 1.5f);
    engine::Shader::ResetLibraryForTests();
}

}  // namespace
}  // namespace gv::test
