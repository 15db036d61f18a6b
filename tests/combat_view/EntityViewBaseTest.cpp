/*
 * Drives one EntityViewBase through its public setters and reads the outcome from its child
 * renderers, animators and material property block. The static rules for depth order and bar
 * layout are checked first, without an engine object. The fixture then registers a small template,
 * builds a view from it and gives the body a 32 by 32 sprite, so that fitted sizes can be worked
 * out by hand. Much of the behaviour depends on the previous call: a health or shield drop is
 * measured against the last ratio, and sorting is rewritten only when something relevant changed.
 * The order of the setters in a test is therefore part of what it checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "CombatViewTestSupport.h"
#include "combat_view/ContactShadowBinder.h"
#include "core/GameConstants.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv::test {
namespace {

class EntityViewBaseTest : public CombatViewTest {
protected:
    void SetUp() override {
        CombatViewTest::SetUp();
        // The template has to be registered after the base set-up, which resets the engine, and
        // before Make instantiates it by name. BuildEntityViewParts creates the child renderers
        // that the tests reach through the view's fields.
        engine::Templates::Register("TestEntityView", [](engine::GameObject& root) {
            auto* view = root.AddComponent<EntityViewBase>();
            CombatViewTemplates::BuildEntityViewParts(root, *view);
        });
        view = Make<EntityViewBase>("TestEntityView");
        ASSERT_NE(view, nullptr);
        view->mainRenderer->sprite = SizedSprite(32.f, 32.f);
    }
    EntityViewBase* view = nullptr;
};

// The order is 10 x (800 - y) with the height rounded to a whole unit, so a lower body draws in
// front. Halves go to the even number: 798.5 becomes 798 and gives 20, while 401.5 becomes 402 and
// gives 3980. The result is clamped to -2000..12000: y = -500 would give 13000 and y = 1100 would
// give -3000. Drawing on top adds 12000 after the clamp, so y = -500 then gives 24000.
TEST(EntityViewSortingRules, BaseOrderFromY) {
    struct Case {
        float y;
        int order;
    };
    const Case cases[] = {{800.f, 0},     {0.f, 8000},     {799.5f, 0},   {798.5f, 20},
                          {-500.f, 12000}, {1100.f, -2000}, {400.25f, 4000}, {401.5f, 3980}};
    for (const auto& c : cases) {
        EXPECT_EQ(EntityViewBase::ComputeBaseSortingOrder(c.y, false), c.order) << c.y;
        EXPECT_EQ(EntityViewBase::ComputeBaseSortingOrder(c.y, true), c.order + 12000) << c.y;
    }
}

// The bar is half the body's width, and its height is a fifteenth of that width but at least 3: a
// width of 30 would give 2 and gets 3. The ratio is clamped to 0..1. The fill is centred on its
// own position, so it has to move left by half of what is missing: a 32 wide bar at 0.5 has a 16
// wide fill at -(32 - 16) / 2 = -8.
TEST(EntityViewBarRules, FillKeepsToTheLeftEnd) {
    struct Case {
        float width, ratio, w, h, fillW, fillX;
    };
    const Case cases[] = {
        {64.f, 0.5f, 32.f, 64.f / 15.f, 16.f, -8.f},
        {30.f, 1.f, 15.f, 3.f, 15.f, 0.f},
        {30.f, 1.7f, 15.f, 3.f, 15.f, 0.f},
        {90.f, -0.2f, 45.f, 6.f, 0.f, -22.5f},
    };
    for (const auto& c : cases) {
        const auto bar = EntityViewBase::ComputeBarLayout(c.width, c.ratio);
        EXPECT_FLOAT_EQ(bar.width, c.w);
        EXPECT_FLOAT_EQ(bar.height, c.h);
        EXPECT_FLOAT_EQ(bar.fillWidth, c.fillW);
        EXPECT_FLOAT_EQ(bar.fillLocalX, c.fillX);
        // Left ends meet.
        EXPECT_NEAR(bar.fillLocalX - bar.fillWidth / 2.f, -bar.width / 2.f, 1e-4f);
    }
}

// In the Entities layer the depth is taken 0.48 of the height below the centre, which is 30.72 for
// a 64 pixel body. That makes 369.28, rounded to 369, so the order is 4310 where the centre would
// give 4000. Other layers use the centre, and so does an on-top view even in Entities: 4000 +
// 12000 = 16000.
TEST_F(EntityViewBaseTest, EntitiesSortByFeetOtherLayersAndOnTopByCentre) {
    view->SetWorldTransform(100.f, 400.f, 64.f, 64.f, 0.f, false, false);
    EXPECT_EQ(view->BaseSortingOrder(), EntityViewBase::ComputeBaseSortingOrder(400.f - 30.72f, false));
    EXPECT_FLOAT_EQ(view->GetSortReferenceWorldY(400.f), 400.f - 30.72f);

    view->SetSortingLayer("Effects", false);
    // The layer setter is followed by a new transform each time, because it is the transform that
    // works out the depth for the new rule.
    view->SetWorldTransform(100.f, 400.f, 64.f, 64.f, 0.f, false, false);
    EXPECT_EQ(view->BaseSortingOrder(), 4000);

    view->SetSortingLayer("Entities", true);
    view->SetWorldTransform(100.f, 400.f, 64.f, 64.f, 0.f, false, false);
    EXPECT_EQ(view->BaseSortingOrder(), 16000);
    EXPECT_EQ(view->mainRenderer->sortingLayerName(), "Entities");
}

TEST_F(EntityViewBaseTest, EveryRendererTakesItsLayerAndOrder) {
    view->SetSortingLayer("Effects", false);
    view->UpdateSortingOrder(300.f);
    // Height 300 gives 10 x (800 - 300) = 5000. The offsets below stack the parts around the body.
    const int base = 5000;
    struct Case {
        engine::SpriteRenderer* renderer;
        const char* layer;
        int order;
    };
    // The shadow and the slow overlay stay in GroundEffects whatever layer the view is in; the
    // other parts follow the view. The health fill and the shield background share base + 4, which
    // does not clash because a shielded view hides its health bar.
    const Case cases[] = {
        {view->shadowRenderer.Get(), "GroundEffects", base - 2},
        {view->auraRingRenderer.Get(), "Effects", base - 1},
        {view->slowOverlayRenderer.Get(), "GroundEffects", base - 1},
        {view->mainRenderer.Get(), "Effects", base},
        {view->burnOverlayRenderer.Get(), "Effects", base - 1},
        {view->shieldOverlayRenderer.Get(), "Effects", base + 2},
        {view->hpBgRenderer.Get(), "Effects", base + 3},
        {view->hpFillRenderer.Get(), "Effects", base + 4},
        {view->shieldBgRenderer.Get(), "Effects", base + 4},
        {view->shieldFillRenderer.Get(), "Effects", base + 5},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.renderer, nullptr);
        EXPECT_EQ(c.renderer->sortingLayerName(), c.layer) << c.renderer->GetGameObject()->Name();
        EXPECT_EQ(c.renderer->sortingOrder, c.order) << c.renderer->GetGameObject()->Name();
    }
}

TEST_F(EntityViewBaseTest, TransformFitsTheBodyKeepingItsAspectAndLaysOutChildren) {
    // A 20 x 40 sprite in a 64 x 64 box: the smaller of 64 / 20 = 3.2 and 64 / 40 = 1.6 is used on
    // both axes, so the body is drawn 32 x 64 and nothing is stretched.
    view->mainRenderer->sprite = SizedSprite(20.f, 40.f);
    view->SetWorldTransform(50.f, 60.f, 64.f, 64.f, 30.f, true, false);
    EXPECT_EQ(view->GetTransform()->Position(), engine::Vec3(50.f, 60.f, 0.f));
    EXPECT_FLOAT_EQ(view->mainRenderer->GetTransform()->LocalScale().x, 1.6f);
    EXPECT_FLOAT_EQ(view->mainRenderer->GetTransform()->LocalScale().y, 1.6f);
    EXPECT_FLOAT_EQ(view->mainRenderer->GetTransform()->LocalRotation(), 30.f);
    EXPECT_TRUE(view->mainRenderer->flipX);
    float w = 0.f, h = 0.f;
    view->GetRenderedMainSpriteSize(w, h);
    EXPECT_FLOAT_EQ(w, 32.f);
    EXPECT_FLOAT_EQ(h, 64.f);
    // Plain shadow: 0.35 of the height below the centre, fitted to 0.7 of the box.
    view->shadowRenderer->sprite = SizedSprite(10.f, 10.f);
    view->shadowRenderer->SetEnabled(true);
    // The shadow's box is 0.7 of 100 x 40, so 70 x 28. The 10 x 10 sprite takes the smaller
    // factor, 28 / 10 = 2.8, and sits at -0.35 x 40 = -14.
    view->SetWorldTransform(50.f, 60.f, 100.f, 40.f, 0.f, false, false);
    EXPECT_FLOAT_EQ(view->shadowRenderer->GetTransform()->LocalPosition().y, -14.f);
    EXPECT_FLOAT_EQ(view->shadowRenderer->GetTransform()->LocalScale().x, 2.8f);
    // A body without a sprite is scaled to the box itself.
    view->mainRenderer->sprite = nullptr;
    // The logical size has a floor of 1, so a width of 0.5 is held as 1. Without a sprite there is
    // no picture size to divide by, and the scale equals that width.
    view->SetWorldTransform(0.f, 0.f, 0.5f, 30.f, 0.f, false, false);
    EXPECT_FLOAT_EQ(view->LogicalWidth(), 1.f);
    EXPECT_FLOAT_EQ(view->mainRenderer->GetTransform()->LocalScale().x, 1.f);
}

TEST_F(EntityViewBaseTest, HealthBarShowsBetweenEmptyAndFull) {
    view->SetWorldTransform(0.f, 0.f, 60.f, 80.f, 0.f, false, false);
    // A full bar and an empty one are both hidden; only the values between them show it.
    view->SetHealthRatio(1.f);
    EXPECT_FALSE(view->hpBarRoot->ActiveSelf());
    view->SetHealthRatio(0.f);
    EXPECT_FALSE(view->hpBarRoot->ActiveSelf());
    view->SetHealthRatio(0.5f);
    ASSERT_TRUE(view->hpBarRoot->ActiveSelf());
    // The bar hangs 4 above the top edge: 80 / 2 + 4 = 44.
    EXPECT_FLOAT_EQ(view->hpBarRoot->GetTransform()->LocalPosition().y, 44.f);
    const auto* bg = view->hpBgRenderer.Get();
    const auto* fill = view->hpFillRenderer.Get();
    // Scale times sprite size gives the drawn width, so the check does not depend on which sprite
    // the bar uses. A 60 wide body has a 30 wide bar and, at 0.5, a 15 wide fill.
    const float bgW = bg->GetTransform()->LocalScale().x * bg->sprite->Size().x;
    const float fillW = fill->GetTransform()->LocalScale().x * fill->sprite->Size().x;
    EXPECT_NEAR(bgW, 30.f, 1e-4f);
    EXPECT_NEAR(fillW, 15.f, 1e-4f);
    EXPECT_NEAR(fill->GetTransform()->LocalPosition().x - fillW / 2.f, -bgW / 2.f, 1e-4f);
    EXPECT_EQ(fill->color, GameConstants::ColorHpFill);
    EXPECT_EQ(bg->color, GameConstants::ColorHpBg);
}

TEST_F(EntityViewBaseTest, HealthDropsFlashOrPulseTheRim) {
    view->SetHealthRatio(0.8f);  // first value: never a flash
    EXPECT_EQ(view->HitFlashTicks(), 0);
    // A loss of 0.0004 is too small to count as a hit. The next one, from 0.7996 to 0.75, does and
    // starts a flash of 4 ticks.
    view->SetHealthRatio(0.7996f);
    EXPECT_EQ(view->HitFlashTicks(), 0);
    view->SetHealthRatio(0.75f);
    EXPECT_EQ(view->HitFlashTicks(), 4);

    // The reset forgets the last health value, so the 0.8 below counts as a first value again and
    // not as a rise from 0.75.
    view->ResetForPool();
    view->SetStatusEffects(true, false, false, false, nullptr);
    view->SetHealthRatio(0.8f);
    view->SetHealthRatio(0.77f);  // small burn tick: ember rim, no flash
    EXPECT_EQ(view->HitFlashTicks(), 0);
    EXPECT_EQ(view->RimColor(), engine::Color(1.f, 0.46f, 0.12f, 1.f));
    EXPECT_FLOAT_EQ(BlockFloat(view->mainRenderer.Get(), GlintvaneShaderIds::RimStrength), 0.45f);
    // While burning, a loss of 0.03 is still shown as a burn tick, but this loss of 0.05 is
    // treated as a real hit and flashes.
    view->SetHealthRatio(0.72f);
    EXPECT_EQ(view->HitFlashTicks(), 4);
}

TEST_F(EntityViewBaseTest, ShieldHidesTheHealthBarAndFlashesWhenItDrops) {
    view->SetWorldTransform(0.f, 0.f, 60.f, 60.f, 0.f, false, false);
    view->SetHealthRatio(1.f);
    // At full strength the shield shows its overlay but no bar, since there is nothing yet to
    // measure.
    view->SetShieldRatio(1.f, true);
    EXPECT_TRUE(view->shieldOverlayRenderer->Enabled());
    EXPECT_FALSE(view->shieldBarRoot->ActiveSelf());  // both full
    view->SetHealthRatio(0.6f);
    EXPECT_FALSE(view->hpBarRoot->ActiveSelf());  // shielded: no health bar
    view->SetShieldRatio(0.5f, true);
    EXPECT_TRUE(view->shieldBarRoot->ActiveSelf());
    EXPECT_EQ(view->HitFlashTicks(), 4);
    // The tick count alone would not tell this flash from one caused by the health drop above, so
    // the shield's own flash colour is checked too.
    EXPECT_EQ(BlockColor(view->mainRenderer.Get(), GlintvaneShaderIds::HitFlashColor),
              engine::Color(0.55f, 0.92f, 1.f, 1.f));
    EXPECT_EQ(view->shieldFillRenderer->color, GameConstants::ColorShieldFill);
    // Losing the shield has to clear the flag, the bar and the overlay together.
    view->SetShieldRatio(0.f, false);
    EXPECT_FALSE(view->IsShielded);
    EXPECT_FALSE(view->shieldBarRoot->ActiveSelf());
    EXPECT_FALSE(view->shieldOverlayRenderer->Enabled());
}

TEST_F(EntityViewBaseTest, EliteAuraPlaysOnceAndReplaysAfterBeingHidden) {
    // The two records differ in length so that the frame count tells which tier's clip was picked:
    // 6 means aura_2.
    AddEntry(registry, "aura_1", 4);
    AddEntry(registry, "aura_2", 6);
    view->SetWorldTransform(0.f, 0.f, 60.f, 90.f, 0.f, false, false);
    view->SetEliteAura(BossAuraTier::Aura2, &registry);
    ASSERT_TRUE(view->auraRingRenderer->Enabled());
    EXPECT_EQ(view->auraAnimator->FrameCount(), 6);
    EXPECT_NEAR(view->auraRingRenderer->GetTransform()->LocalPosition().y, -45.f + 77.57576f + 15.f, 1e-3f);
    // A freshly started clip stands at tick 0, so it is moved on first; otherwise a restart could
    // not be told from leaving the clip alone.
    view->auraAnimator->StepTick();
    const int ticks = view->auraAnimator->TickCounter();
    view->SetEliteAura(BossAuraTier::Aura2, &registry);  // same tier: nothing
    EXPECT_EQ(view->auraAnimator->TickCounter(), ticks);
    view->auraRingRenderer->SetEnabled(false);
    view->SetEliteAura(BossAuraTier::Aura2, &registry);  // hidden ring: replays
    EXPECT_TRUE(view->auraRingRenderer->Enabled());
    EXPECT_EQ(view->auraAnimator->TickCounter(), 0);
    view->SetEliteAura(BossAuraTier::None, &registry);
    EXPECT_FALSE(view->auraRingRenderer->Enabled());
    EXPECT_FALSE(view->auraAnimator->IsPlaying());
}

TEST_F(EntityViewBaseTest, FrostIntroThenPulsationLoop) {
    AddEntry(registry, "ice_frost", 2);
    AddEntry(registry, "ice_frost_pulsation", 5);
    // The 2 frame intro plays once with a callback, and its end starts the 5 frame loop. The frame
    // count shows which clip is loaded, and six ticks are enough to finish the intro.
    view->SetStatusEffects(false, true, false, false, &registry);
    ASSERT_TRUE(view->slowAnimator->IsPlaying());
    EXPECT_EQ(view->slowAnimator->FrameCount(), 2);
    EXPECT_EQ(view->slowAnimator->PlayMode(), SpriteSheetPlayMode::OnceWithCallback);
    for (int i = 0; i < 6; ++i) view->StepAnimationTick();
    EXPECT_EQ(view->slowAnimator->FrameCount(), 5);
    EXPECT_EQ(view->slowAnimator->PlayMode(), SpriteSheetPlayMode::Loop);
    EXPECT_TRUE(view->slowOverlayRenderer->Enabled());

    // A slow that ends during the intro never starts the loop.
    view->SetStatusEffects(false, false, false, false, &registry);
    view->SetStatusEffects(false, true, false, false, &registry);
    // Ending the slow has to stop the animator and hide the overlay at once, without waiting for
    // another tick.
    view->SetStatusEffects(false, false, false, false, &registry);
    EXPECT_FALSE(view->slowAnimator->IsPlaying());
    EXPECT_FALSE(view->slowOverlayRenderer->Enabled());
}

TEST_F(EntityViewBaseTest, BurnOverlayPlaysAndStops) {
    AddEntry(registry, "burn", 3);
    view->SetStatusEffects(true, false, false, false, &registry);
    EXPECT_TRUE(view->burnOverlayRenderer->Enabled());
    EXPECT_TRUE(view->burnAnimator->IsPlaying());
    EXPECT_NEAR(view->burnOverlayRenderer->GetTransform()->LocalPosition().y, 21.333334f, 1e-4f);
    view->SetStatusEffects(false, false, false, false, &registry);
    EXPECT_FALSE(view->burnOverlayRenderer->Enabled());
    EXPECT_FALSE(view->burnAnimator->IsPlaying());
}

// Orders are written only when the depth changes; a layer switch or a return to the pool at the
// same depth still has to put every renderer back on its layer and order.
TEST_F(EntityViewBaseTest, SameDepthStillRewritesSortingAfterALayerSwitchOrAReset) {
    // Both changes leave the depth at the same value, so a check on depth alone would skip the
    // rewrite. Each one has to mark the sorting as out of date by itself.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"layer switched", [this] { view->SetSortingLayer("Effects", false); }},
        {"back from the pool", [this] { view->ResetForPool(); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        // The first case leaves the view in Effects, so each round has to start from Entities
        // again.
        view->SetSortingLayer("Entities", false);
        view->UpdateSortingOrder(300.f);
        const int base = view->BaseSortingOrder();
        // Something else moved the body and the bar while the view stayed at that depth.
        view->mainRenderer->sortingOrder = -7;
        view->hpFillRenderer->SetSortingLayerName("Background");
        change();
        view->UpdateSortingOrder(300.f);
        // Makes sure the case is the intended one. UpdateSortingOrder takes the height as given,
        // without the foot offset of the Entities layer, so 300 stays at the same order after the
        // switch to Effects.
        ASSERT_EQ(view->BaseSortingOrder(), base);
        EXPECT_EQ(view->mainRenderer->sortingOrder, base);
        // Compared with the view's own layer name because the two cases end in different layers:
        // Effects after the switch, Entities after the reset, which keeps the layer.
        EXPECT_EQ(view->mainRenderer->sortingLayerName(), view->sortingLayerName);
        EXPECT_EQ(view->hpFillRenderer->sortingLayerName(), view->sortingLayerName);
        EXPECT_EQ(view->hpFillRenderer->sortingOrder, base + 4);
        EXPECT_EQ(view->shadowRenderer->sortingOrder, base - 2);
    }
}

TEST_F(EntityViewBaseTest, ResetReturnsToNeutralButKeepsLayerAndOnTop) {
    view->SetSortingLayer("Effects", true);
    view->SetWorldTransform(10.f, 10.f, 50.f, 50.f, 45.f, true, true);
    // The first value is only recorded. The second is a real drop, so there is damage state for
    // the reset to clear.
    view->SetHealthRatio(0.9f);
    view->SetHealthRatio(0.5f);
    view->SetStatusEffects(true, true, true, true, nullptr);
    view->SetBaseTint(engine::Color(0.5f, 0.5f, 0.5f, 1.f));
    view->SetDamageCrack(0.7f);
    view->ResetForPool();
    // Layer and on-top belong to how the view is used and survive the pool; everything checked
    // after them is state of the previous user and has to go.
    EXPECT_EQ(view->sortingLayerName, "Effects");
    EXPECT_TRUE(view->drawOnTop);
    EXPECT_FALSE(view->IsBurning || view->IsSlowed || view->IsDeadLandBuffed || view->IsShielded);
    EXPECT_FALSE(view->HasInitializedHealth);
    EXPECT_FLOAT_EQ(view->LastHpNormalized, 1.f);
    EXPECT_EQ(view->BaseTint, engine::Color::White());
    EXPECT_FALSE(view->mainRenderer->flipX);
    EXPECT_FLOAT_EQ(view->mainRenderer->GetTransform()->LocalRotation(), 0.f);
    EXPECT_EQ(view->mainRenderer->color, engine::Color::White());
    EXPECT_FLOAT_EQ(view->CurrentDamageCrack(), 0.f);
    // The property block is read as well as the field, because the shader sees only the block: a
    // cleared field with an old block would still draw cracks.
    EXPECT_FLOAT_EQ(BlockFloat(view->mainRenderer.Get(), GlintvaneShaderIds::DamageCrack), 0.f);
    EXPECT_FALSE(view->hpBarRoot->ActiveSelf());
    EXPECT_FALSE(view->burnOverlayRenderer->Enabled());
    EXPECT_FALSE(view->shieldOverlayRenderer->Enabled());
}

TEST_F(EntityViewBaseTest, ContactShadowFollowsTheRenderedSize) {
    view->SetWorldTransform(0.f, 400.f, 64.f, 64.f, 0.f, false, false);
    view->EnsureContactShadow(ContactShadowProfile::GroundUnit, nullptr);
    auto* binder = view->ContactShadow();
    ASSERT_NE(binder, nullptr);
    // The binder takes over the shadow renderer that the view already has, so the two never draw a
    // shadow each.
    EXPECT_EQ(binder->Renderer(), view->shadowRenderer.Get());
    EXPECT_FLOAT_EQ(binder->baseWidthPx, 46.08f);
    view->SetWorldTransform(0.f, 400.f, 64.3f, 64.3f, 0.f, false, false);
    EXPECT_FLOAT_EQ(binder->baseWidthPx, 46.08f);  // within half a pixel: not reconfigured
    view->SetWorldTransform(0.f, 400.f, 100.f, 100.f, 0.f, false, false);
    // The change from 64 to 100 passes the half pixel tolerance, so the binder is configured
    // again: 0.72 x 100 = 72.
    EXPECT_FLOAT_EQ(binder->baseWidthPx, 72.f);
    EXPECT_EQ(view->shadowRenderer->sortingOrder, view->BaseSortingOrder() - 2);
    view->EnsureContactShadow(ContactShadowProfile::None, nullptr);
    EXPECT_FALSE(view->shadowRenderer->Enabled());
}

}  // namespace
}  // namespace gv::test
