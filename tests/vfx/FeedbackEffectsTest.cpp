/*
 * Tests three small feedback effects: a bloom pulse, a rising number popup and a swarm of motes
 * that flies to a pylon. For each one the static rule functions are checked first, then a played
 * instance is stepped by hand until StepTick returns false. They share a pattern: starting the
 * effect sets the first visible state, the steps advance it, and the last one runs the callback
 * once. The fixture resets the engine and the lighting manager around each test, since light
 * counts would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "vfx/AddOrbFloatingTextVFX.h"
#include "vfx/BloomPulseVFX.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/ManaRestoreSiphonVFX.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Vec2;

class FeedbackEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        engine::Random::InitState(3);
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
    }
    static BloomPulseVFX* MakeBloom() {
        engine::GameObject* go = engine::GameObject::Create("Bloom");
        // The sprite renderer goes on first so that it is already there when the pulse component
        // is added and needs it.
        go->AddComponent<engine::SpriteRenderer>();
        auto* fx = go->AddComponent<BloomPulseVFX>();
        fx->SetAutoStep(false);
        return fx;
    }
};

TEST(BloomRulesTest, FlashAndDiameter) {
    // Even a scale of zero gives a visible flash, because EffectiveScale is applied before
    // FlashFor.
    const auto low = BloomPulseVFX::FlashFor(BloomPulseVFX::EffectiveScale(0.f));
    EXPECT_FLOAT_EQ(low.Radius, 90.f);
    EXPECT_FLOAT_EQ(low.Intensity, 1.1625f);
    EXPECT_FLOAT_EQ(low.Seconds, 0.24f);
    EXPECT_NEAR(BloomPulseVFX::FlashFor(3.f).Radius, 181.865f, 1e-3f);
    EXPECT_FLOAT_EQ(BloomPulseVFX::FlashFor(20.f).Radius, 340.f);
    EXPECT_FLOAT_EQ(BloomPulseVFX::FlashFor(20.f).Intensity, 2.2f);
    EXPECT_FLOAT_EQ(BloomPulseVFX::FlashFor(20.f).Seconds, 0.65f);
    // The drawn size doesn't grow in proportion: 80 is drawn at 1.5 times its size, while 240
    // stays at 320, below the 360 that factor would give.
    EXPECT_FLOAT_EQ(BloomPulseVFX::DrawnDiameter(80.f * 3.f), 320.f);
    EXPECT_FLOAT_EQ(BloomPulseVFX::DrawnDiameter(80.f), 120.f);
}

TEST_F(FeedbackEffectsTest, BloomLifetimesByScale) {
    BloomPulseVFX* fx = MakeBloom();
    struct Row {
        float scale;
        int steps;
    };
    // The life grows with the scale, but not evenly: 0.5 takes 17 steps and 1 takes 34, yet 2.2
    // takes just 54. Scales of 0.25 and 0 end on the first step and must still report completion
    // once.
    for (const Row& r : {Row{0.5f, 17}, Row{1.f, 34}, Row{1.45f, 44}, Row{2.2f, 54}, Row{0.25f, 1}, Row{0.f, 1}}) {
        int done = 0;
        fx->Play({100.f, 200.f}, 2, r.scale, [&](BloomPulseVFX*) { ++done; });
        EXPECT_TRUE(fx->spriteRenderer->Enabled());
        int steps = 1;
        while (fx->StepTick()) ++steps;
        EXPECT_EQ(steps, r.steps) << r.scale;
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(fx->spriteRenderer->Enabled());
    }
}

TEST_F(FeedbackEffectsTest, BloomFadesInTheSchoolColourAndFlashes) {
    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    BloomPulseVFX* fx = MakeBloom();
    const int before = lights->GetActivePointLightCount();
    fx->Play({100.f, 200.f}, 3, 1.f);
    EXPECT_EQ(lights->GetActivePointLightCount(), before + 1);
    // Play sets the full alpha and the colour itself, so the pulse is right even before its first
    // step.
    EXPECT_FLOAT_EQ(fx->spriteRenderer->color.a, 1.f);
    const engine::Color hdr = VfxMeshUtility::GetSchoolHdrColor(3, 1.15f, 1.f);
    EXPECT_FLOAT_EQ(fx->spriteRenderer->color.r, hdr.r);
    fx->StepTick();
    // Alpha and size both shrink to 0.96 on the first step, which takes the size from 80 to 76.8.
    EXPECT_FLOAT_EQ(fx->spriteRenderer->color.a, 0.96f);
    EXPECT_FLOAT_EQ(fx->LogicalSize(), 80.f * 0.96f);
}

TEST(OrbPopupRulesTest, PopScaleAndText) {
    EXPECT_FLOAT_EQ(AddOrbFloatingTextVFX::PopScale(0), 0.55f);
    // The popup starts small, overshoots to 1.24 at tick 8 and settles at 1 by tick 14. Tick 11
    // lies midway: (1.24 + 1) / 2 = 1.12.
    EXPECT_FLOAT_EQ(AddOrbFloatingTextVFX::PopScale(8), 1.24f);
    EXPECT_FLOAT_EQ(AddOrbFloatingTextVFX::PopScale(11), 1.12f);
    EXPECT_FLOAT_EQ(AddOrbFloatingTextVFX::PopScale(14), 1.f);
    EXPECT_GT(AddOrbFloatingTextVFX::PopScale(7), AddOrbFloatingTextVFX::PopScale(6));
    std::string s;
    AddOrbFloatingTextVFX::FormatAmount(5, s);
    EXPECT_EQ(s, "+5");
    // The same string is passed again on purpose: the result has to replace the old text, not be
    // added to it. The plus sign is for positive amounts alone.
    AddOrbFloatingTextVFX::FormatAmount(0, s);
    EXPECT_EQ(s, "0");
    AddOrbFloatingTextVFX::FormatAmount(-3, s);
    EXPECT_EQ(s, "-3");
}

TEST_F(FeedbackEffectsTest, OrbPopupRisesFadesAndEndsOnTheSixtyFirstStep) {
    engine::GameObject* go = engine::GameObject::Create("OrbPopup");
    auto* fx = go->AddComponent<AddOrbFloatingTextVFX>();
    fx->SetAutoStep(false);
    // Kept alive so that the label, the position and the callback count can still be read after
    // the end.
    fx->destroyOnComplete = false;
    ASSERT_NE(fx->plusLabel.Get(), nullptr);  // made at run time when the template has none
    EXPECT_EQ(fx->plusLabel->GetGameObject()->Name(), "PlusLabel");
    int done = 0;
    fx->Play({200.f, 300.f}, 5, [&](AddOrbFloatingTextVFX*) { ++done; });
    EXPECT_EQ(fx->plusLabel->text, "+5");
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalScale().x, 0.55f);
    int steps = 1;
    while (fx->StepTick()) ++steps;
    // 60 steps show the popup and the 61st ends it; by then it has risen 97.6 px.
    EXPECT_EQ(steps, 61);
    EXPECT_NEAR(go->GetTransform()->Position().y, 300.f + 97.6f, 1e-3f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fx->StepTick());
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fx->plusLabel->GetGameObject()->ActiveSelf());
}

TEST_F(FeedbackEffectsTest, OrbPopupDestroysItselfByDefault) {
    engine::GameObject* go = engine::GameObject::Create("OrbPopup");
    auto* fx = go->AddComponent<AddOrbFloatingTextVFX>();
    fx->SetAutoStep(false);
    // This handle can be asked about the object after the effect has removed it, which the plain
    // pointer can't.
    engine::Ref<engine::GameObject> ref = go;
    fx->Play({0.f, 0.f}, 1);
    while (fx->StepTick()) {
    }
    EXPECT_TRUE(ref.Get() == nullptr || ref->IsDestroyRequested());
}

TEST(SiphonRulesTest, PylonSideAndMoteSize) {
    // The split lies at x = 240, and a start exactly on it goes to the left pylon.
    EXPECT_EQ(ManaRestoreSiphonVFX::TargetPylon(240.f), (Vec2{96.f, 100.f}));
    EXPECT_EQ(ManaRestoreSiphonVFX::TargetPylon(240.5f), (Vec2{384.f, 100.f}));
    EXPECT_FLOAT_EQ(ManaRestoreSiphonVFX::HalfSizeAt(0.f), 8.8f);
    EXPECT_FLOAT_EQ(ManaRestoreSiphonVFX::HalfSizeAt(1.f), 6.24f);
    // The arguments are the distance left and the whole distance. A mote farther away than its
    // start, such as 150 of 100, counts as not yet under way and not as negative progress.
    EXPECT_FLOAT_EQ(ManaRestoreSiphonVFX::FlightProgress(50.f, 100.f), 0.5f);
    EXPECT_FLOAT_EQ(ManaRestoreSiphonVFX::FlightProgress(150.f, 100.f), 0.f);
}

TEST_F(FeedbackEffectsTest, SiphonFliesHomeAndReportsOnce) {
    auto* fx = engine::GameObject::Create("Siphon")->AddComponent<ManaRestoreSiphonVFX>();
    fx->SetAutoStep(false);
    int got = 0;
    int calls = 0;
    // 300 px above the left pylon: the jitter keeps every mote within 300 +- 28 px.
    fx->Launch({96.f, 400.f}, 7, nullptr, [&](int mana) {
        got = mana;
        ++calls;
    });
    EXPECT_EQ(fx->Target(), (Vec2{96.f, 100.f}));
    // The sides alternate, so half of the ten motes curve each way.
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(fx->MoteArcSide(i), i % 2 == 0 ? 1.f : -1.f);
    int steps = 1;
    while (fx->StepTick()) ++steps;
    // A mote covers 20 px a step and has arrived within 20 px of the target; one more step notices
    // that all are there. The nearest case is (272 - 20) / 20 = 12.6, so 13 + 1 = 14 steps.
    EXPECT_GE(steps, 14);  // ceil((272 - 20) / 20) + 1
    EXPECT_LE(steps, 17);  // ceil((329 - 20) / 20) + 1
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, 7);
    // The callback waits for the slowest mote, so at the end all ten lie within the arrival
    // distance.
    for (int i = 0; i < 10; ++i) EXPECT_LE((fx->MotePosition(i) - fx->Target()).Length(), 20.f);
    EXPECT_FALSE(fx->StepTick());
    EXPECT_EQ(calls, 1);
}

TEST_F(FeedbackEffectsTest, SiphonAtThePylonEndsOnTheFirstStepAndFlashesWithoutABar) {
    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    auto* fx = engine::GameObject::Create("Siphon")->AddComponent<ManaRestoreSiphonVFX>();
    fx->SetAutoStep(false);
    // Jitter of at most 20 px per axis keeps every mote within sqrt(800) px: some may need a move.
    fx->Launch({384.f, 100.f}, 1);
    int steps = 1;
    while (fx->StepTick()) ++steps;
    // A mote at most 28.3 px away needs at most one 20 px move, and the next step ends the effect.
    EXPECT_LE(steps, 2);
    EXPECT_GE(lights->GetActivePointLightCount(), 1);
}

}  // namespace
}  // namespace gv
