/*
 * Checks how an EntityViewBase turns combat state into what is drawn: a tint on the sprite and
 * values in the renderer's property block. The two CompositeTintRules tests call static functions
 * with plain numbers. The fixture tests build a view from a template, trigger an effect, step
 * animation ticks and read the result back from the block, the renderer colour or the animator.
 * The status test computes its expected tints with ComputeCompositeTint, so it leans on the table
 * checked first. The last tests cover how a shared material is found, cached and overridden.
 */
#include <gtest/gtest.h>

#include "CombatViewTestSupport.h"
#include "combat_view/SpriteImageCache.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv::test {
namespace {

// Compares channel by channel with a tolerance, since the tints come from products of decimal
// fractions and need not match bit for bit. A failure names the channel that is off.
void ExpectColorNear(engine::Color a, engine::Color b, float tol = 1e-5f) {
    EXPECT_NEAR(a.r, b.r, tol);
    EXPECT_NEAR(a.g, b.g, tol);
    EXPECT_NEAR(a.b, b.b, tol);
    EXPECT_NEAR(a.a, b.a, tol);
}

TEST(CompositeTintRules, LitAndUnlitTable) {
    const engine::Color white = engine::Color::White();
    struct Case {
        bool slowed, burning, deadLand, lit;
        int flashTicks, flashDuration;
        engine::Color expected;
    };
    // The base is white, so each expected colour is the overlay itself. The flash scales with the
    // ticks left: 4 of 4 lowers blue by 0.153 to 0.847, and 2 of 4 lowers it by half of that,
    // 0.0765, to 0.9235.
    const Case cases[] = {
        {false, false, false, false, 0, 4, white},
        {true, true, false, false, 0, 4, {0.8515f, 0.787f, 0.74f, 1.f}},
        {true, false, false, true, 0, 4, {0.913375f, 0.98075f, 1.f, 1.f}},
        {false, false, true, false, 0, 4, {0.9125f, 0.8425f, 1.f, 1.f}},
        {false, false, false, false, 4, 4, {1.f, 0.949f, 0.847f, 1.f}},
        {false, false, false, false, 2, 4, {1.f, 0.9745f, 0.9235f, 1.f}},
        // The flash reaches only the shader on lit bodies.
        {false, false, false, true, 4, 4, white},
    };
    for (const auto& c : cases) {
        ExpectColorNear(EntityViewBase::ComputeCompositeTint(white, c.slowed, c.burning, c.deadLand, c.lit,
                                                             c.flashTicks, c.flashDuration),
                        c.expected);
    }
    // Alpha stays the base tint's.
    EXPECT_FLOAT_EQ(
        EntityViewBase::ComputeCompositeTint({1, 1, 1, 0.4f}, true, true, true, false, 3, 4).a, 0.4f);
}

TEST(CompositeTintRules, FlashAndRimStrength) {
    // The amount is the ticks left over the duration, so 3 of 4 is 0.75. A duration of 0 with one
    // tick left gives 1, not a division by zero.
    EXPECT_FLOAT_EQ(EntityViewBase::ComputeFlashAmount(3, 4), 0.75f);
    EXPECT_FLOAT_EQ(EntityViewBase::ComputeFlashAmount(0, 4), 0.f);
    EXPECT_FLOAT_EQ(EntityViewBase::ComputeFlashAmount(1, 0), 1.f);
    // The stronger of the lasting rim and the fading pulse wins. At 3 of 4 ticks the pulse is 0.45
    // * 0.75 = 0.3375, below the lasting 0.35, so 0.35 is kept. The result is capped at 1, as the
    // 1.5 input shows.
    EXPECT_FLOAT_EQ(EntityViewBase::ComputeRimStrength(0.35f, 0.45f, 4, 4), 0.45f);
    EXPECT_FLOAT_EQ(EntityViewBase::ComputeRimStrength(0.35f, 0.45f, 3, 4), 0.35f);
    EXPECT_FLOAT_EQ(EntityViewBase::ComputeRimStrength(0.f, 0.45f, 0, 4), 0.f);
    EXPECT_FLOAT_EQ(EntityViewBase::ComputeRimStrength(1.5f, 0.f, 0, 4), 1.f);
}

class CombatShaderStateTest : public CombatViewTest {
protected:
    void SetUp() override {
        CombatViewTest::SetUp();
        // Leaves the view's defaults alone, so the tests also show that the combat-lit shader is
        // on unless a template turns it off.
        engine::Templates::Register("TestEntityView", [](engine::GameObject& root) {
            auto* view = root.AddComponent<EntityViewBase>();
            CombatViewTemplates::BuildEntityViewParts(root, *view);
        });
    }
    EntityViewBase* MakeView(bool lit) {
        engine::Templates::Register("TestEntityViewUnlit", [](engine::GameObject& root) {
            auto* view = root.AddComponent<EntityViewBase>();
            // Cleared before BuildEntityViewParts runs, so that the parts are built with the
            // choice already made.
            view->useCombatLitShader = false;
            CombatViewTemplates::BuildEntityViewParts(root, *view);
        });
        return Make<EntityViewBase>(lit ? "TestEntityView" : "TestEntityViewUnlit");
    }
    // Reads the renderer's block and not a field of the view, which proves that the value was
    // written through to the shader's input.
    float Flash(EntityViewBase* v) { return BlockFloat(v->mainRenderer.Get(), GlintvaneShaderIds::HitFlashAmount); }
};

TEST_F(CombatShaderStateTest, BodyTakesTheCombatLitShader) {
    auto* lit = MakeView(true);
    ASSERT_NE(lit, nullptr);
    const auto& material = lit->mainRenderer->sharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader()->Name(), "Glintvane/2D/Sprite2D_CombatLit");
    // SharedMaterialRule expects the same Runtime_ prefix on a material built from a shader name.
    EXPECT_EQ(material->name, "Runtime_Mat_Sprite2D_CombatLit");
    EXPECT_TRUE(lit->HasCombatLitProperties());
    // Every lit view shares the one material.
    EXPECT_EQ(MakeView(true)->mainRenderer->sharedMaterial(), material);

    // With no lit material, the flash has to show through the renderer's colour, as
    // HitFlashFadesOverItsTicks checks.
    auto* unlit = MakeView(false);
    EXPECT_EQ(unlit->mainRenderer->sharedMaterial(), nullptr);
    EXPECT_FALSE(unlit->HasCombatLitProperties());
}

TEST_F(CombatShaderStateTest, HitFlashFadesOverItsTicks) {
    auto* lit = MakeView(true);
    lit->TriggerHitFlash(engine::Color(1, 0, 0, 1), 4);
    EXPECT_FLOAT_EQ(Flash(lit), 1.f);
    EXPECT_EQ(BlockColor(lit->mainRenderer.Get(), GlintvaneShaderIds::HitFlashColor), engine::Color(1, 0, 0, 1));
    // The trigger shows full strength before any tick, then each tick takes off a quarter. The
    // fifth step checks that the flash rests at zero and does not go negative.
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.f, 0.f};
    for (float e : expected) {
        lit->StepAnimationTick();
        EXPECT_FLOAT_EQ(Flash(lit), e);
    }
    // The lit body's colour is left alone by the flash.
    EXPECT_EQ(lit->mainRenderer->color, engine::Color::White());

    auto* unlit = MakeView(false);
    unlit->TriggerHitFlash(std::nullopt, 4);
    // Green drops by 0.06 at full weight. The weight starts at 0.85 and follows the ticks left:
    // 0.85, 0.6375, 0.425, 0.2125, 0. The first value is 1 - 0.051 = 0.949, the same as in the
    // tint table for 4 of 4.
    const float greens[] = {1.f - 0.06f * 0.85f, 1.f - 0.06f * 0.6375f, 1.f - 0.06f * 0.425f,
                            1.f - 0.06f * 0.2125f, 1.f};
    EXPECT_NEAR(unlit->mainRenderer->color.g, greens[0], 1e-5f);
    for (int i = 1; i < 5; ++i) {
        unlit->StepAnimationTick();
        EXPECT_NEAR(unlit->mainRenderer->color.g, greens[i], 1e-5f) << i;
    }
    // A request for 0 ticks is raised to 1, so the flash still starts.
    unlit->TriggerHitFlash(std::nullopt, 0);
    EXPECT_EQ(unlit->HitFlashTicks(), 1);
}

TEST_F(CombatShaderStateTest, DissolveRimAndCrack) {
    auto* v = MakeView(true);
    v->StartSpawnDissolve(engine::Color(0.17f, 0.9f, 1.f, 1.f), 14);
    auto dissolve = [&] { return BlockFloat(v->mainRenderer.Get(), GlintvaneShaderIds::DissolveAmount); };
    EXPECT_FLOAT_EQ(dissolve(), 1.f);
    // The view starts fully dissolved and loses 1/14 a tick: the first step gives 13/14, the
    // fourteenth gives 0.
    for (int i = 13; i >= 0; --i) {
        v->StepAnimationTick();
        EXPECT_FLOAT_EQ(dissolve(), static_cast<float>(i) / 14.f);
    }

    auto rim = [&] { return BlockFloat(v->mainRenderer.Get(), GlintvaneShaderIds::RimStrength); };
    v->SetPersistentRimLight(engine::Color(0, 1, 0, 1), 0.35f);
    v->PulseRimLight(engine::Color(1, 0, 0, 1), 0.45f, 4);
    EXPECT_FLOAT_EQ(rim(), 0.45f);
    // One tick brings the pulse to 0.3375, already below the lasting 0.35, so every step reads
    // 0.35, also after the pulse has run out.
    for (int i = 0; i < 6; ++i) {
        v->StepAnimationTick();
        EXPECT_FLOAT_EQ(rim(), 0.35f);
    }
    // The pulse's colour stays after it has faded.
    EXPECT_EQ(BlockColor(v->mainRenderer.Get(), GlintvaneShaderIds::RimColor), engine::Color(1, 0, 0, 1));

    v->SetDamageCrack(0.5f);
    // A change of 0.001 is too small to be taken over, so 0.5 stays. Input above 1 is clamped, in
    // the view and in the block alike.
    v->SetDamageCrack(0.501f);
    EXPECT_FLOAT_EQ(v->CurrentDamageCrack(), 0.5f);
    v->SetDamageCrack(1.7f);
    EXPECT_FLOAT_EQ(v->CurrentDamageCrack(), 1.f);
    EXPECT_FLOAT_EQ(BlockFloat(v->mainRenderer.Get(), GlintvaneShaderIds::DamageCrack), 1.f);
}

TEST_F(CombatShaderStateTest, StatusLooksReachShaderAndTint) {
    auto* v = MakeView(true);
    // On a lit body slow and burn go two ways at once: as strengths in the block and as a tint on
    // the renderer. No flash is running, hence the 0 ticks in the expected tint.
    v->SetStatusEffects(true, true, false, false, nullptr);
    EXPECT_FLOAT_EQ(BlockFloat(v->mainRenderer.Get(), GlintvaneShaderIds::FrostTint), 0.82f);
    EXPECT_FLOAT_EQ(BlockFloat(v->mainRenderer.Get(), GlintvaneShaderIds::BurnEmissive), 0.9f);
    const auto expected = EntityViewBase::ComputeCompositeTint(engine::Color::White(), true, true, false, true, 0, 4);
    EXPECT_EQ(v->mainRenderer->color, expected);
    // A playing body clip carries the tint on every frame.
    SpriteImageCache::SpriteList clip{test::SizedSprite(8, 8), test::SizedSprite(8, 8)};
    v->sheetAnimator->Play(clip, SpriteSheetPlayMode::Loop, 3);
    // A new base tint is combined with the status still in force, so setting it must not drop the
    // slow and burn looks.
    v->SetBaseTint(engine::Color(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(v->sheetAnimator->baseColor,
              EntityViewBase::ComputeCompositeTint({0.5f, 0.5f, 0.5f, 1.f}, true, true, false, true, 0, 4));
}

TEST_F(CombatShaderStateTest, ValuesSetByOthersSurviveTheBlockWrite) {
    auto* v = MakeView(true);
    engine::MaterialPropertyBlock block;
    const int other = engine::Shader::PropertyToID("_SomethingElse");
    // The view has to keep what is already in the block when it writes its own values. Writing a
    // fresh block would lose this 7.
    block.SetFloat(other, 7.f);
    v->mainRenderer->SetPropertyBlock(block);
    v->TriggerHitFlash(std::nullopt, 4);
    EXPECT_FLOAT_EQ(BlockFloat(v->mainRenderer.Get(), other), 7.f);
}

TEST_F(CombatShaderStateTest, SharedMaterialRule) {
    EXPECT_EQ(EntityViewBase::ResolveSharedShaderMaterial("", {"Glintvane/2D/HexIceShield"}, {}), nullptr);
    // Shader names are tried in order: the missing first one falls through to the second.
    auto a = EntityViewBase::ResolveSharedShaderMaterial("Mat_HexIceShield", {"Nope/Missing", "Glintvane/2D/HexIceShield"},
                                                         {"Materials/Mat_HexIceShield"});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "Runtime_Mat_HexIceShield");
    EXPECT_EQ(a->shader()->Name(), "Glintvane/2D/HexIceShield");
    // The cache goes by material name, so the same object comes back although the shader list and
    // the paths differ from the first call.
    EXPECT_EQ(EntityViewBase::ResolveSharedShaderMaterial("Mat_HexIceShield", {"Glintvane/2D/HexIceShield"}, {}), a);

    // A material found under one of the paths is returned as it is, without a Runtime_ copy. It is
    // registered under the second path given below, so the search must go on past the first.
    auto resource = std::make_shared<engine::Material>(engine::Shader::Default(), "Mat_ChaosRiftVortex");
    engine::MaterialLibrary::Register("Mat_ChaosRiftVortex", resource);
    EXPECT_EQ(EntityViewBase::ResolveSharedShaderMaterial("Mat_ChaosRiftVortex", {"Glintvane/2D/ChaosRiftVortex"},
                                                          {"Materials/Mat_ChaosRiftVortex", "Mat_ChaosRiftVortex"}),
              resource);
    // Nothing found: nothing cached, so a later call searches again.
    EXPECT_EQ(EntityViewBase::ResolveSharedShaderMaterial("Mat_Late", {"Nope/Missing"}, {"Late"}), nullptr);
    engine::MaterialLibrary::Register("Late", resource);
    EXPECT_EQ(EntityViewBase::ResolveSharedShaderMaterial("Mat_Late", {"Nope/Missing"}, {"Late"}), resource);
}

TEST_F(CombatShaderStateTest, TemplateMaterialWinsOverTheSharedOne) {
    auto own = std::make_shared<engine::Material>(engine::Shader::Find("Glintvane/2D/Sprite2D_CombatLit"), "Own");
    // The lambda keeps its own copy of the shared_ptr, so the material lives as long as the
    // template does.
    engine::Templates::Register("TestOwnLit", [own](engine::GameObject& root) {
        auto* view = root.AddComponent<EntityViewBase>();
        // Has to be set before the parts are built, so that the build finds it and leaves the
        // shared material aside.
        view->combatLitMaterial = own;
        CombatViewTemplates::BuildEntityViewParts(root, *view);
    });
    auto* v = Make<EntityViewBase>("TestOwnLit");
    EXPECT_EQ(v->mainRenderer->sharedMaterial(), own);
}

}  // namespace
}  // namespace gv::test
