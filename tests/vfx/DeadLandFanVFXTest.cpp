/*
 * Drives a ground fan effect one tick at a time and checks its geometry, colours, lifetime,
 * callbacks and light flash. The first test calls static rule functions and needs no scene; the
 * others use a fixture that builds a fan with automatic stepping off, so time moves through
 * StepTick. Activate starts a run, StepTick moves the intensity and counts the remaining ticks
 * down, and the step that returns false also hides the renderers and runs the expiry callback. The
 * intensity sets the vertex colours and the alpha of the child sigil, so most checks read it back
 * through CurrentAlphaParam.
 */
#include <gtest/gtest.h>

#include "VfxEffectTestSupport.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/DeadLandFanVFX.h"
#include "vfx/GlintvaneShaderIds.h"

namespace gv::test {
namespace {

using Fan = DeadLandFanVFX;

TEST(DeadLandRulesTest, FanGeometryAndColours) {
    struct Row {
        int vertex;
        float x, y, u, v;
    };
    // The UVs are the position divided by 256, so a texture repeats every 256 units: 240 / 256 =
    // 0.9375 and 800 / 256 = 3.125. Vertex 0 is the centre and 1 to 4 are the corners of a 480 by
    // 800 rectangle.
    for (const Row& r : {Row{0, 240.f, 400.f, 0.9375f, 1.5625f}, Row{1, 0.f, 800.f, 0.f, 3.125f},
                         Row{2, 480.f, 800.f, 1.875f, 3.125f}, Row{3, 480.f, 0.f, 1.875f, 0.f},
                         Row{4, 0.f, 0.f, 0.f, 0.f}}) {
        EXPECT_FLOAT_EQ(Fan::VertexPosition(r.vertex).x, r.x);
        EXPECT_FLOAT_EQ(Fan::VertexPosition(r.vertex).y, r.y);
        EXPECT_FLOAT_EQ(Fan::VertexUV(r.vertex).x, r.u);
        EXPECT_FLOAT_EQ(Fan::VertexUV(r.vertex).y, r.v);
    }
    struct Alpha {
        float param, centre, corner;
    };
    // The centre alpha is 0.8 times the parameter, which counts as at most 1. The corners stay
    // clear up to 0.55 and then gain 0.68 per unit until they hold at 0.68: (0.78 - 0.55) x 0.68 =
    // 0.1564, and (1 - 0.55) x 0.68 = 0.306.
    for (const Alpha& a : {Alpha{0.f, 0.f, 0.f}, Alpha{0.55f, 0.44f, 0.f}, Alpha{0.78f, 0.624f, 0.1564f},
                           Alpha{1.f, 0.8f, 0.306f}, Alpha{2.f, 0.8f, 0.68f}}) {
        EXPECT_NEAR(Fan::CentreColor(a.param).a, a.centre, 1e-6f) << a.param;
        EXPECT_NEAR(Fan::CornerColor(a.param).a, a.corner, 1e-6f) << a.param;
    }
    EXPECT_EQ(Fan::CentreColor(1.f).WithAlpha(1.f), (engine::Color{0.88f, 0.76f, 1.f, 1.f}));
    EXPECT_EQ(Fan::CornerColor(1.f).WithAlpha(1.f), (engine::Color{0.76f, 0.6f, 1.f, 1.f}));
}

class DeadLandFanTest : public VfxEffectTest {
protected:
    void SetUp() override {
        VfxEffectTest::SetUp();
        ground = engine::GameObject::Create("GroundEffects");
        fan = MakeEffect<Fan>("DeadLandFan", ground);
        // Without this the fan could advance by itself and the exact step counts below would no
        // longer hold.
        fan->SetAutoStep(false);
    }
    // Counts the final step, the one that returns false, so a fan with 151 ticks left gives 152.
    // There is no upper limit: a fan that keeps returning true would hang the test.
    int RunToTheEnd() {
        int steps = 1;
        while (fan->StepTick()) ++steps;
        return steps;
    }
    engine::GameObject* ground = nullptr;
    Fan* fan = nullptr;
};

TEST_F(DeadLandFanTest, BuiltHiddenWithItsSigil) {
    const engine::Mesh* mesh = fan->Mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "DeadLandRadialFanMesh");
    EXPECT_EQ(mesh->VertexCount(), 5);
    // Four triangles share vertex 0, and the last one goes back to vertex 1 to close the fan.
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}));
    EXPECT_FALSE(fan->Renderer()->Enabled());
    EXPECT_EQ(fan->Renderer()->sortingLayerName(), "GroundEffects");
    ArcaneRuneDecalVFX* sigil = fan->EclipseSigil();
    ASSERT_NE(sigil, nullptr);
    EXPECT_EQ(sigil->GetGameObject()->Name(), "EclipseDomainRuneSigil");
    EXPECT_FLOAT_EQ(sigil->GetTransform()->LocalPosition().x, 240.f);
    EXPECT_FLOAT_EQ(sigil->GetTransform()->LocalPosition().y, 416.f);
    EXPECT_FLOAT_EQ(sigil->GetTransform()->LocalScale().x, 430.f);
    EXPECT_EQ(sigil->Renderer()->sortingOrder, 1);
    EXPECT_FALSE(sigil->Renderer()->Enabled());
    EXPECT_FALSE(fan->IsActive());
    // Stepping a fan that was not activated reports false and must not start it.
    EXPECT_FALSE(fan->StepTick());
}

TEST_F(DeadLandFanTest, LifetimesAndIntensityRamps) {
    struct Row {
        int lifetime;
        int steps;     // the step that returns false
        int rampTicks; // ticks until the intensity reaches 2 (0: never)
    };
    // Lifetimes under 151 are raised to 151, and the run takes one step more than its lifetime.
    // The intensity climbs from 0.78 by 1/75 a tick, so reaching 2 takes 1.22 x 75 = 91.5, hence
    // 92 ticks. The short rows begin to fade before they can climb. All rows share one fan, so
    // each also proves that an expired fan starts afresh.
    for (const Row& r : {Row{60, 152, 0}, Row{151, 152, 0}, Row{-5, 152, 0}, Row{600, 601, 92}, Row{1350, 1351, 92}}) {
        int expired = 0;
        fan->Activate(r.lifetime, [&] { ++expired; });
        EXPECT_TRUE(fan->IsActive());
        EXPECT_TRUE(fan->Renderer()->Enabled());
        EXPECT_EQ(fan->RemainingTicks(), std::max(r.lifetime, 151));
        EXPECT_FLOAT_EQ(fan->CurrentAlphaParam(), 0.78f);
        int steps = 0;
        int reachedTwo = 0;
        float peak = 0.f;
        bool alive = true;
        while (alive) {
            const float last = fan->CurrentAlphaParam();
            alive = fan->StepTick();
            ++steps;
            const float now = fan->CurrentAlphaParam();
            // The exact comparison works because the climb is clamped to 2; a sum of 1/75 steps
            // alone could land slightly beside it.
            if (reachedTwo == 0 && now == 2.f) reachedTwo = steps;
            peak = std::max(peak, now);
            // Never faster than one step a tick, never above 2.
            EXPECT_LE(std::abs(now - last), 1.f / 75.f + 1e-6f);
            // After one tick of hold the last 150 ticks fade out.
            if (alive && fan->RemainingTicks() < 149) {
                // A full fade from 2 needs all 150 ticks, but a short run starts at 0.78 and is at
                // zero after about 59, so from then on equal values are allowed.
                EXPECT_TRUE(now < last || now == 0.f) << steps;
            }
        }
        EXPECT_EQ(steps, r.steps) << r.lifetime;
        EXPECT_EQ(reachedTwo, r.rampTicks) << r.lifetime;
        EXPECT_LE(peak, 2.f);
        EXPECT_EQ(expired, 1);
        EXPECT_NEAR(fan->CurrentAlphaParam(), 0.f, 1e-5f);
        EXPECT_FALSE(fan->IsActive());
        EXPECT_FALSE(fan->Renderer()->Enabled());
        EXPECT_FALSE(fan->EclipseSigil()->Renderer()->Enabled());
        EXPECT_FALSE(fan->StepTick());
        // The extra StepTick after the end must not run the callback a second time.
        EXPECT_EQ(expired, 1);
    }
}

TEST_F(DeadLandFanTest, ColoursFollowTheIntensity) {
    fan->Activate(600);
    auto check = [&] {
        const float a = fan->CurrentAlphaParam();
        EXPECT_EQ(fan->VertexColor(0), Fan::CentreColor(a));
        for (int v = 1; v < 5; ++v) EXPECT_EQ(fan->VertexColor(v), Fan::CornerColor(a));
        // The mesh holds them as 8-bit colours.
        EXPECT_EQ(fan->Mesh()->Colors()[0], VfxMeshUtility::Quantize(Fan::CentreColor(a)));
        EXPECT_EQ(fan->Mesh()->Colors()[3], VfxMeshUtility::Quantize(Fan::CornerColor(a)));
        ArcaneRuneDecalVFX* sigil = fan->EclipseSigil();
        EXPECT_FLOAT_EQ(sigil->DynamicAlpha(), std::clamp(a, 0.f, 1.f));
        EXPECT_TRUE(sigil->Renderer()->Enabled());
    };
    // Checked before any step, because Activate itself must already write the colours and show the
    // sigil.
    check();
    EXPECT_NEAR(fan->VertexColor(1).a, 0.1564f, 1e-6f);
    EXPECT_NEAR(fan->VertexColor(0).a, 0.624f, 1e-6f);
    // 100 steps are more than the 92 needed to reach 2, so both alphas sit at their upper limits.
    // The sigil takes the same intensity clamped to 1.
    for (int i = 0; i < 100; ++i) fan->StepTick();
    check();
    EXPECT_FLOAT_EQ(fan->VertexColor(1).a, 0.68f);
    EXPECT_FLOAT_EQ(fan->VertexColor(0).a, 0.8f);
}

TEST_F(DeadLandFanTest, ActivatingARunningFanOnlySetsTheRemainingTicks) {
    int first = 0, second = 0;
    fan->Activate(600, [&] { ++first; });
    for (int i = 0; i < 200; ++i) fan->StepTick();
    ASSERT_EQ(fan->RemainingTicks(), 400);
    const float intensity = fan->CurrentAlphaParam();
    // A second Activate on a running fan keeps the intensity, so the fan doesn't jump back to 0.78
    // in view of the player.
    fan->Activate(200);  // no callback given: the first one stays
    EXPECT_EQ(fan->RemainingTicks(), 200);
    EXPECT_FLOAT_EQ(fan->CurrentAlphaParam(), intensity);
    fan->Activate(100, [&] { ++second; });  // raised to the minimum; the new callback replaces the old
    EXPECT_EQ(fan->RemainingTicks(), 151);
    RunToTheEnd();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The minimum of 151 applies here too, even though the fan has already ended.
    fan->RefreshDuration(10);
    EXPECT_EQ(fan->RemainingTicks(), 151);
}

TEST_F(DeadLandFanTest, ForceStopEndsAtOnceAndCallsOnlyWhenAsked) {
    int expired = 0;
    fan->ForceStop(true);  // idle: nothing
    EXPECT_EQ(expired, 0);
    fan->Activate(600, [&] { ++expired; });
    fan->StepTick();
    fan->ForceStop(false);
    EXPECT_FALSE(fan->IsActive());
    // A forced stop leaves -1 as the remaining ticks, not 0.
    EXPECT_EQ(fan->RemainingTicks(), -1);
    EXPECT_FLOAT_EQ(fan->CurrentAlphaParam(), 0.f);
    EXPECT_FALSE(fan->Renderer()->Enabled());
    EXPECT_FALSE(fan->EclipseSigil()->Renderer()->Enabled());
    EXPECT_EQ(expired, 0);
    fan->Activate(600, [&] { ++expired; });
    EXPECT_FLOAT_EQ(fan->CurrentAlphaParam(), 0.78f);  // a stopped fan starts over
    fan->ForceStop(true);
    EXPECT_EQ(expired, 1);
    fan->ForceStop(true);
    EXPECT_EQ(expired, 1);
}

TEST_F(DeadLandFanTest, ExpiryCallbackMayActivateAgain) {
    int expired = 0;
    Fan::Expired again = [&] {
        // The lambda refers to itself by reference, so the variable must outlive both runs. The
        // counter limits it to one restart.
        if (++expired == 1) fan->Activate(151, again);
    };
    fan->Activate(151, again);
    // The last step still returns false although the callback has restarted the fan, so callers
    // can't take false to mean idle; they have to ask IsActive.
    EXPECT_EQ(RunToTheEnd(), 152);
    EXPECT_TRUE(fan->IsActive());
    // Being back at 0.78 shows that the fan was already inactive when the callback ran. Otherwise
    // Activate would have counted as a refresh and kept the faded intensity.
    EXPECT_FLOAT_EQ(fan->CurrentAlphaParam(), 0.78f);
    EXPECT_EQ(RunToTheEnd(), 152);
    EXPECT_EQ(expired, 2);
}

TEST_F(DeadLandFanTest, FlashesOnStartAndTilesAnOverrideTexture) {
    // The manager has to exist before Activate, or there would be nothing to count the flash on.
    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    const int before = lights->GetActivePointLightCount();
    auto tile = std::make_shared<engine::Texture>(4, 4);
    fan->Activate(300, nullptr, tile);
    EXPECT_EQ(lights->GetActivePointLightCount(), before + 1);
    // The fan's UVs run up to 3.125, so a clamped texture would smear its edge pixels over most of
    // the area; Activate therefore switches the given texture to repeat.
    EXPECT_EQ(tile->wrapMode, engine::TextureWrapMode::Repeat);
    engine::MaterialPropertyBlock block;
    fan->Renderer()->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture(VfxMeshUtility::MainTexProp()), tile);
    fan->Activate(300);  // refreshing a running fan flashes nothing more
    EXPECT_EQ(lights->GetActivePointLightCount(), before + 1);
}

}  // namespace
}  // namespace gv::test
