/*
 * Checks the view that draws map buildings, demon statues and crystal barriers, first through its
 * static rules and then on live views. Configuring a view picks its role, and later calls feed it
 * damage stages, health or growth frames, while StepAnimationTick moves flashes and dissolves
 * forward. The tests read the result back from the view, its renderer and its animator. One view
 * can change roles through a pool, so much of the checking is about what must not carry over from
 * the role before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CombatViewTestSupport.h"
#include "combat_view/BuildingObstacleView.h"
#include "combat_view/ContactShadowBinder.h"
#include "combat_view/SpriteImageCache.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv::test {
namespace {

// With several sprites the crack is stage / count, capped at 1, so stage 5 of 3 gives 1; with a
// single sprite any damage tested here shows as 0.55.
TEST(BuildingObstacleRules, StageCrackHealthAndGrowth) {
    EXPECT_FLOAT_EQ(BuildingObstacleView::DamageStageCrack(1, 3), 1.f / 3.f);
    EXPECT_FLOAT_EQ(BuildingObstacleView::DamageStageCrack(5, 3), 1.f);
    EXPECT_FLOAT_EQ(BuildingObstacleView::DamageStageCrack(1, 1), 0.55f);
    EXPECT_FLOAT_EQ(BuildingObstacleView::DamageStageCrack(0, 1), 0.f);
    // The expected stage matches the lost health times the stage count, rounded down: (1 - 0.5) *
    // 4 = 2, while 0.999 loses too little to leave stage 0. Zero or negative health stays on the
    // last stage, 3, and never runs past the sprite list.
    EXPECT_EQ(BuildingObstacleView::DamageStageForHealth(0.5f, 4), 2);
    EXPECT_EQ(BuildingObstacleView::DamageStageForHealth(0.999f, 4), 0);
    EXPECT_EQ(BuildingObstacleView::DamageStageForHealth(-1.f, 4), 3);
    EXPECT_EQ(BuildingObstacleView::DamageStageForHealth(0.f, 4), 3);
    // The values follow 0.35 + 0.065 * (frame + 1), held between 0.35 and 1: frame 0 gives 0.415,
    // frame 4 gives 0.675, and frame 9 is the first to reach full size.
    EXPECT_FLOAT_EQ(BuildingObstacleView::CrystalBarrierGrowth(-5), 0.35f);
    EXPECT_FLOAT_EQ(BuildingObstacleView::CrystalBarrierGrowth(0), 0.415f);
    EXPECT_FLOAT_EQ(BuildingObstacleView::CrystalBarrierGrowth(4), 0.675f);
    EXPECT_FLOAT_EQ(BuildingObstacleView::CrystalBarrierGrowth(9), 1.f);
    EXPECT_FLOAT_EQ(BuildingObstacleView::CrystalBarrierGrowth(12), 1.f);
}

class BuildingObstacleViewTest : public CombatViewTest {
protected:
    // Takes the view returned last and resets it, or makes a new one when the stack is empty. The
    // template name counts only in the second case; a reused view keeps the template it was made
    // from.
    BuildingObstacleView* Rent(std::vector<BuildingObstacleView*>& stack, const std::string& templateName) {
        BuildingObstacleView* view = nullptr;
        if (!stack.empty()) {
            view = stack.back();
            stack.pop_back();
            view->GetGameObject()->SetActive(true);
            view->ResetForPool();
        } else {
            view = Make<BuildingObstacleView>(templateName);
        }
        return view;
    }
    // The view is reset here and again in Rent, so a reused view has gone through two resets
    // before it is configured. The stack holds plain pointers and owns nothing.
    void Return(std::vector<BuildingObstacleView*>& stack, BuildingObstacleView* view) {
        view->ResetForPool();
        view->GetGameObject()->SetActive(false);
        stack.push_back(view);
    }
    float Scale(BuildingObstacleView* v) { return v->mainRenderer->GetTransform()->LocalScale().x; }
};

TEST_F(BuildingObstacleViewTest, DamageSpritesStepWithTheStage) {
    // The last two arguments are the numbers of animation frames and of damage sprites, so this
    // record has three stages and no clip.
    auto entry = AddEntry(registry, "h_house", 0, 3);
    auto* view = Make<BuildingObstacleView>(catalog.buildingObstaclePrefab);
    view->ConfigureBuilding(&registry, "h_house", 100.f, 300.f, 80.f, 80.f, 0.f, false, false, false, 3);
    EXPECT_EQ(view->DamageStageCount(), 3);
    ASSERT_NE(view->ContactShadow(), nullptr);
    EXPECT_EQ(view->ContactShadow()->Profile(), ContactShadowProfile::Building);

    view->SetDamageStage(1, -1);
    EXPECT_EQ(view->HitFlashTicks(), 4);
    EXPECT_FLOAT_EQ(view->CurrentDamageCrack(), 1.f / 3.f);
    EXPECT_EQ(view->CurrentDamageStage(), 1);
    // Four ticks use up the flash, so the zero after the repeated stage shows that only a change
    // of stage starts a new one.
    for (int i = 0; i < 4; ++i) view->StepAnimationTick();
    view->SetDamageStage(1, -1);
    EXPECT_EQ(view->HitFlashTicks(), 0);
    // The sprite index is held at the last one, 2, but the crack comes from the stage that was
    // asked for: the held stage would give 2 / 3 and not 1.
    view->SetDamageStage(5, -1);
    EXPECT_EQ(view->HitFlashTicks(), 4);
    EXPECT_FLOAT_EQ(view->CurrentDamageCrack(), 1.f);
    EXPECT_EQ(view->CurrentDamageStage(), 2);
    EXPECT_EQ(view->mainRenderer->sprite, SpriteImageCache::ResolveList(entry->damageSprites)[2]);

    // The stage can go down as well: health of 0.999 takes the view from stage 2 back to 0.
    view->UpdateDamageStageFromHealth(0.999f);
    EXPECT_EQ(view->CurrentDamageStage(), 0);
}

TEST_F(BuildingObstacleViewTest, SingleSpriteAndLoopingRecords) {
    AddEntry(registry, "rock", 0);
    AddEntry(registry, "ch_f_smithy", 6);
    auto* view = Make<BuildingObstacleView>(catalog.buildingObstaclePrefab);
    view->ConfigureBuilding(&registry, "rock", 10.f, 10.f, 40.f, 40.f, 0.f, false, false, false, 3);
    view->SetDamageStage(1, -1);
    EXPECT_EQ(view->HitFlashTicks(), 4);
    EXPECT_FLOAT_EQ(view->CurrentDamageCrack(), 0.55f);
    // The stage is kept as 1 even though there is only one sprite to show, so the crack alone
    // carries the damage.
    EXPECT_EQ(view->CurrentDamageStage(), 1);
    view->SetDamageStage(0, -1);
    EXPECT_FLOAT_EQ(view->CurrentDamageCrack(), 0.f);

    // More than one frame loops whatever the caller asked.
    view->ConfigureBuilding(&registry, "ch_f_smithy", 10.f, 10.f, 40.f, 40.f, 0.f, false, false, false, 0);
    EXPECT_TRUE(view->animateLoop);
    // The caller passed 0 ticks per frame, which is raised to 1.
    EXPECT_EQ(view->animFrameTicks, 1);
    EXPECT_TRUE(view->sheetAnimator->IsPlaying());
    EXPECT_EQ(view->sheetAnimator->FrameCount(), 6);
    EXPECT_EQ(view->sheetAnimator->PlayMode(), SpriteSheetPlayMode::Loop);
    // A key without a record keeps the sprite and still gets its shadow.
    auto keep = view->mainRenderer->sprite;
    view->ConfigureBuilding(&registry, "unknown_key", 10.f, 10.f, 40.f, 40.f, 0.f, false, false, false, 3);
    EXPECT_EQ(view->mainRenderer->sprite, keep);
    EXPECT_TRUE(view->ContactShadow()->Renderer()->Enabled());
    // The key "empty" turns the shadow off, unlike the unknown key just before it, which keeps
    // one.
    view->ConfigureBuilding(&registry, "empty", 10.f, 10.f, 40.f, 40.f, 0.f, false, false, false, 3);
    EXPECT_FALSE(view->ContactShadow()->Renderer()->Enabled());
}

TEST_F(BuildingObstacleViewTest, StatueDissolvesInWithoutShadowOrLitMaterial) {
    auto* view = Make<BuildingObstacleView>(catalog.buildingObstaclePrefab);
    // The layer is set before the configure call, which has to keep it for a statue; a building
    // configured later in the pool test ends up on "Entities".
    view->SetSortingLayer("Effects", true);
    view->ConfigureBuilding(&registry, "ice_demon", 200.f, 300.f, 90.f, 120.f, 0.f, false, false, true, 4);
    EXPECT_FALSE(view->HasCombatLitProperties());
    // The template's own material: one that dissolves, without the lit looks.
    const auto& material = view->mainRenderer->sharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(material->HasProperty(GlintvaneShaderIds::DissolveAmount));
    EXPECT_FALSE(material->HasProperty(GlintvaneShaderIds::HitFlashAmount));
    EXPECT_EQ(view->sortingLayerName, "Effects");
    // The total of 17000 lies above the 12000 that the pool test uses as the upper bound for a
    // feet-sorted building.
    EXPECT_EQ(view->BaseSortingOrder(), 5000 + 12000);
    // The shadow renderer may be unset on a statue, so it is tested before it is asked whether it
    // is enabled.
    EXPECT_FALSE(view->shadowRenderer && view->shadowRenderer->Enabled());
    auto dissolve = [&] { return BlockFloat(view->mainRenderer.Get(), GlintvaneShaderIds::DissolveAmount); };
    // The statue starts fully dissolved at 1 and is solid, at 0, by the fourteenth tick.
    EXPECT_FLOAT_EQ(dissolve(), 1.f);
    EXPECT_EQ(BlockColor(view->mainRenderer.Get(), GlintvaneShaderIds::DissolveEdgeColor),
              engine::Color(0.17f, 0.9f, 1.f, 1.f));
    for (int i = 0; i < 14; ++i) view->StepAnimationTick();
    EXPECT_FLOAT_EQ(dissolve(), 0.f);
}

TEST_F(BuildingObstacleViewTest, PoolRoundTripBetweenStatuesAndBuildings) {
    AddEntry(registry, "h_house", 0, 2);
    std::vector<BuildingObstacleView*> stack;

    auto* statue = Rent(stack, catalog.buildingObstaclePrefab);
    // This is a copy of the handle, not a reference, so it still names the first material after
    // the renderer has been given another one.
    const auto templateMaterial = statue->mainRenderer->sharedMaterial();  // the lit material, from set-up
    statue->SetSortingLayer("Effects", true);
    statue->ConfigureBuilding(&registry, "death_demon", 200.f, 300.f, 90.f, 120.f, 0.f, false, false, true, 4);
    Return(stack, statue);

    // The same view comes back as a map building: feet-sorted on "Entities", combat-lit, shadowed.
    auto* building = Rent(stack, catalog.buildingObstaclePrefab);
    // Everything below is about state left over from the statue, so the test stops if the pool
    // handed out a different view.
    ASSERT_EQ(building, statue);
    building->ConfigureBuilding(&registry, "h_house", 100.f, 400.f, 64.f, 64.f, 0.f, false, false, false, 3);
    EXPECT_EQ(building->sortingLayerName, "Entities");
    EXPECT_FALSE(building->drawOnTop);
    EXPECT_EQ(building->mainRenderer->sortingLayerName(), "Entities");
    EXPECT_LT(building->BaseSortingOrder(), 12000);
    // Sorting goes by the feet line and not the centre: 400 - 0.48 * 64 = 369.28.
    EXPECT_EQ(building->BaseSortingOrder(), EntityViewBase::ComputeBaseSortingOrder(400.f - 0.48f * 64.f, false));
    EXPECT_TRUE(building->HasCombatLitProperties());
    EXPECT_TRUE(building->ContactShadow()->Renderer()->Enabled());
    Return(stack, building);

    // And then a statue again: the template's material, not the building's lit one, and no shadow.
    auto* again = Rent(stack, catalog.buildingObstaclePrefab);
    ASSERT_EQ(again, statue);
    again->SetSortingLayer("Effects", true);
    again->ConfigureBuilding(&registry, "ice_demon", 200.f, 300.f, 90.f, 120.f, 0.f, false, false, true, 4);
    // Moving the statue must not bring back the shadow or the feet-based order, so the checks come
    // after a move.
    again->SetWorldTransform(200.f, 310.f, 90.f, 120.f, 0.f, false, false);
    EXPECT_NE(again->mainRenderer->sharedMaterial(), templateMaterial);
    EXPECT_FALSE(again->HasCombatLitProperties());
    EXPECT_FALSE(again->ContactShadow()->Renderer()->Enabled());
    EXPECT_EQ(again->sortingLayerName, "Effects");
    EXPECT_GE(again->BaseSortingOrder(), 12000);
    Return(stack, again);

    // A crystal barrier from a view that served a statue goes back to "Entities" as well.
    auto* barrier = Rent(stack, catalog.buildingObstaclePrefab);
    barrier->ConfigureCrystalBarrier(&registry, 240.f, 200.f, 120.f, 40.f, 3);
    EXPECT_EQ(barrier->sortingLayerName, "Entities");
    EXPECT_FALSE(barrier->drawOnTop);
    EXPECT_TRUE(barrier->IsCrystalBarrier());
}

TEST_F(BuildingObstacleViewTest, CrystalBarrierGrowsThenCracks) {
    auto* view = Make<BuildingObstacleView>(catalog.crystalBarrierPrefab);
    // This test adds no "ice_border" record, so the barrier has no clip and grows by scaling this
    // square sprite.
    view->mainRenderer->sprite = SizedSprite(100.f, 100.f);
    view->ConfigureCrystalBarrier(&registry, 240.f, 200.f, 100.f, 100.f, 3);
    EXPECT_EQ(view->RimColor(), engine::Color(0.72f, 0.2f, 0.42f, 1.f));
    EXPECT_FLOAT_EQ(view->RimBaseStrength(), 0.35f);
    view->UpdateCrystalBarrier(240.f, 200.f, 100.f, 100.f, 0, 1.f);
    EXPECT_NEAR(view->LogicalWidth(), 41.5f, 1e-4f);
    // A barrier that is still small is also set lower. At frame 0 the growth is 0.415, so the
    // width is 41.5 and the centre drops by 0.28 * 100 * (1 - 0.415) = 16.38, to 183.62.
    EXPECT_NEAR(view->GetTransform()->Position().y, 200.f - 0.28f * 100.f * 0.585f, 1e-3f);
    view->UpdateCrystalBarrier(240.f, 200.f, 100.f, 100.f, 9, 1.f);
    EXPECT_FLOAT_EQ(view->LogicalWidth(), 100.f);
    // Once grown, the crack is the lost health: 0.4 left gives 0.6. The -2 below would give 3 and
    // is held at 1.
    view->UpdateCrystalBarrier(240.f, 200.f, 100.f, 100.f, 12, 0.4f);
    EXPECT_FLOAT_EQ(view->CurrentDamageCrack(), 0.6f);
    view->UpdateCrystalBarrier(240.f, 200.f, 100.f, 100.f, 12, -2.f);
    EXPECT_FLOAT_EQ(view->CurrentDamageCrack(), 1.f);
}

TEST_F(BuildingObstacleViewTest, CrystalBarrierClipShowsTheModelsFrame) {
    AddEntry(registry, "ice_border", 15);
    auto* view = Make<BuildingObstacleView>(catalog.crystalBarrierPrefab);
    view->ConfigureCrystalBarrier(&registry, 240.f, 200.f, 100.f, 60.f, 3);
    // The clip is stopped on purpose: the frame comes from the model through UpdateCrystalBarrier,
    // and an animator playing by itself would drift away from it.
    EXPECT_FALSE(view->sheetAnimator->IsPlaying());
    EXPECT_EQ(view->sheetAnimator->CurrentFrameIndex(), 0);
    view->UpdateCrystalBarrier(240.f, 200.f, 100.f, 60.f, 4, 1.f);
    EXPECT_FLOAT_EQ(view->LogicalWidth(), 100.f);  // a clip grows by its frames, not by scaling
    EXPECT_EQ(view->sheetAnimator->CurrentFrameIndex(), 4);
    view->UpdateCrystalBarrier(240.f, 200.f, 100.f, 60.f, 13, 0.5f);
    view->StepAnimationTick();  // the body is never stepped by the view
    EXPECT_EQ(view->sheetAnimator->CurrentFrameIndex(), 13);
}

}  // namespace
}  // namespace gv::test
