/*
 * Checks a bloom pulse that shrinks and fades by a fixed factor per step, reports its end once and
 * may flash a pooled light when it starts. The sizing rules are tested as plain functions; the
 * fixture then drives a real component with Play followed by repeated StepTick calls. StepTick
 * returns false on the step that ends a pulse, and the step counts below rely on that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VfxEffectTestSupport.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/BloomPulseVFX.h"
#include "vfx/VfxMeshUtility.h"

namespace gv::test {
namespace {

using Bloom = BloomPulseVFX;

// The light of the newest busy slot.
const engine::Light2D* NewestLight(const CombatLightingManager& lights) {
    // The result stays null when no slot is busy. Comparing with >= lets a busy slot of generation
    // 0 qualify, and on equal generations the higher slot index wins.
    const engine::Light2D* found = nullptr;
    uint32_t generation = 0;
    for (int i = 0; i < CombatLightingManager::MaxActivePointLights; ++i) {
        const PointLightSlot& slot = lights.Slot(i);
        if (slot.InUse && slot.Generation >= generation) {
            generation = slot.Generation;
            found = slot.Light.Get();
        }
    }
    return found;
}

TEST(BloomRulesTest, FlashGrowsWithTheScaleWithinItsClamps) {
    struct Row {
        float scale, radius, intensity, seconds;
    };
    // Scale 0 counts as 0.25: 105 x 0.5 = 52.5 is raised to 90.
    for (const Row& r : {Row{0.f, 90.f, 1.1625f, 0.24f}, Row{0.25f, 90.f, 1.1625f, 0.24f}, Row{1.f, 105.f, 1.35f, 0.3f},
                         Row{3.f, 181.865f, 1.85f, 0.46f}, Row{20.f, 340.f, 2.2f, 0.65f}}) {
        const Bloom::Flash f = Bloom::FlashFor(Bloom::EffectiveScale(r.scale));
        EXPECT_NEAR(f.Radius, r.radius, 1e-3f) << r.scale;
        EXPECT_FLOAT_EQ(f.Intensity, r.intensity) << r.scale;
        EXPECT_FLOAT_EQ(f.Seconds, r.seconds) << r.scale;
    }
    EXPECT_FLOAT_EQ(Bloom::EffectiveScale(-3.f), 0.25f);
    // NaN ends up at the lower bound as well, so it cannot spread into the radius or the lifetime.
    EXPECT_FLOAT_EQ(Bloom::EffectiveScale(std::nanf("")), 0.25f);
    // Drawn 1.5 times its logical size, never wider than 320 pixels (a bloom at scale 3 is capped).
    EXPECT_FLOAT_EQ(Bloom::DrawnDiameter(80.f), 120.f);
    // 240 x 1.5 would be 360, so the cap applies.
    EXPECT_FLOAT_EQ(Bloom::DrawnDiameter(80.f * 3.f), 320.f);
}

class BloomTest : public VfxEffectTest {
protected:
    void SetUp() override {
        VfxEffectTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Bloom");
        renderer = go->AddComponent<engine::SpriteRenderer>();
        fx = go->AddComponent<Bloom>();
        // With automatic stepping off, each StepTick in a test is exactly one step of the pulse.
        fx->SetAutoStep(false);
    }
    engine::SpriteRenderer* renderer = nullptr;
    Bloom* fx = nullptr;
};

TEST_F(BloomTest, LifetimeByScaleAndOneCompletion) {
    struct Row {
        float scale;
        int steps;  // the step that returns false
    };
    // The counts fit a logical size that starts at 80 x scale, is multiplied by 0.96 per step and
    // ends the pulse below 20. At scale 1 it is 20.8 after 33 steps and 19.97 after 34. Scale 0
    // counts as 0.25, starts at 20 and ends on the first step.
    for (const Row& r : {Row{0.5f, 17}, Row{1.f, 34}, Row{1.45f, 44}, Row{2.2f, 54}, Row{0.25f, 1}, Row{0.f, 1}}) {
        int done = 0;
        Bloom* got = nullptr;
        fx->Play({100.f, 200.f}, 2, r.scale, [&](Bloom* b) {
            ++done;
            got = b;
        });
        EXPECT_TRUE(renderer->Enabled());
        // Counting starts at 1 because the call that returns false leaves the loop without
        // reaching the increment.
        int steps = 1;
        while (fx->StepTick()) ++steps;
        EXPECT_EQ(steps, r.steps) << r.scale;
        EXPECT_EQ(done, 1);
        EXPECT_EQ(got, fx);
        EXPECT_FALSE(fx->IsActive());
        EXPECT_FALSE(renderer->Enabled());
        EXPECT_FALSE(fx->StepTick());
        EXPECT_EQ(done, 1);
    }
}

TEST_F(BloomTest, ShrinksAndFadesInTheSchoolColour) {
    fx->Play({100.f, 200.f}, 3, 1.f);
    EXPECT_FLOAT_EQ(fx->GetTransform()->Position().x, 100.f);
    // Step 0 checks the state Play itself leaves behind. Twenty steps stay well short of the 34
    // that end a pulse at scale 1, so each StepTick must return true.
    for (int step = 0; step <= 20; ++step) {
        if (step > 0) {
            ASSERT_TRUE(fx->StepTick());
        }
        const float k = std::pow(0.96f, static_cast<float>(step));
        const engine::Color hdr = VfxMeshUtility::GetSchoolHdrColor(3, 1.15f, 1.f);
        EXPECT_NEAR(renderer->color.a, k, 1e-4f) << step;
        // Only alpha fades; the colour channels keep their full HDR values for the whole pulse.
        EXPECT_FLOAT_EQ(renderer->color.r, hdr.r);
        EXPECT_FLOAT_EQ(renderer->color.b, hdr.b);
        EXPECT_NEAR(fx->LogicalSize(), 80.f * k, 1e-3f);
        // No sprite: the scale is the drawn diameter itself.
        EXPECT_NEAR(fx->GetTransform()->LocalScale().x, 120.f * k, 1e-3f);
    }
}

TEST_F(BloomTest, ScaleFitsTheSpriteToTheDrawnDiameter) {
    fx->bloomSprite = engine::Sprite::Create(engine::Texture::White(), {0.f, 0.f, 64.f, 32.f}, {0.5f, 0.5f}, 1.f);
    fx->Play({0.f, 0.f}, 1, 3.f);
    EXPECT_EQ(renderer->sprite, fx->bloomSprite);  // a renderer without a sprite gets the bloom sprite
    // The drawn diameter is capped at 320 and divided by the sprite width of 64, giving 5. Both
    // axes use that factor, so the 64 x 32 sprite keeps its proportions.
    EXPECT_FLOAT_EQ(fx->GetTransform()->LocalScale().x, 320.f / 64.f);
    EXPECT_FLOAT_EQ(fx->GetTransform()->LocalScale().y, 320.f / 64.f);
}

TEST_F(BloomTest, FlashesALightSizedByTheScale) {
    fx->Play({0.f, 0.f}, 1, 1.f);  // no lighting manager: plays without light
    EXPECT_TRUE(fx->IsActive());
    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    ASSERT_NE(lights, nullptr);
    for (const float scale : {0.f, 3.f}) {
        // The count is read again on each pass, because nothing here steps the manager and the
        // first flash can still hold its slot.
        const int before = lights->GetActivePointLightCount();
        fx->Play({50.f, 60.f}, 2, scale);
        EXPECT_EQ(lights->GetActivePointLightCount(), before + 1);
        const engine::Light2D* light = NewestLight(*lights);
        ASSERT_NE(light, nullptr);
        EXPECT_NEAR(light->pointLightOuterRadius, scale == 0.f ? 90.f : 181.865f, 1e-3f);
    }
}

TEST_F(BloomTest, PlayRestartsAndACallbackMayReplay) {
    fx->Play({0.f, 0.f}, 1, 1.f);
    for (int i = 0; i < 10; ++i) fx->StepTick();
    fx->Play({5.f, 5.f}, 1, 1.f);
    EXPECT_FLOAT_EQ(fx->LogicalSize(), 80.f);
    EXPECT_FLOAT_EQ(fx->Alpha(), 1.f);
    int replays = 0;
    // The lambda captures its own std::function by reference in order to hand itself to the next
    // Play, so that variable must outlive both pulses. The counter stops the chain after one
    // replay.
    Bloom::Completed again = [&](Bloom* b) {
        if (++replays < 2) b->Play({0.f, 0.f}, 1, 0.5f, again);
    };
    fx->Play({0.f, 0.f}, 1, 0.5f, again);
    int calls = 1;
    while (fx->StepTick()) ++calls;
    // The replay from inside the callback runs a full pulse of its own.
    EXPECT_EQ(calls, 17);
    // StepTick returned false for the pulse that ended, yet the effect is active again. A false
    // result therefore does not prove that the effect is idle.
    EXPECT_TRUE(fx->IsActive());
    EXPECT_EQ(replays, 1);
    calls = 1;
    while (fx->StepTick()) ++calls;
    EXPECT_EQ(calls, 17);
    EXPECT_EQ(replays, 2);
    EXPECT_FALSE(fx->IsActive());
}

TEST_F(BloomTest, DestroysItselfOnlyWhenAsked) {
    engine::Ref<engine::GameObject> kept = fx->GetGameObject();
    // Scale 0 makes the pulse end on its first step. Destruction is queued, so the flush is needed
    // before the reference can show whether the object is gone.
    fx->Play({0.f, 0.f}, 1, 0.f);
    fx->StepTick();
    engine::DestroyQueue::Flush();
    EXPECT_TRUE(kept);
    fx->destroyOnComplete = true;
    fx->Play({0.f, 0.f}, 1, 0.f);
    fx->StepTick();
    engine::DestroyQueue::Flush();
    EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace gv::test
