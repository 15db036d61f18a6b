/*
 * Checks an energy string stretched between two anchors: first its static rules (pocket clamp,
 * tension, aim, release speed, widths, curve), then the component that applies them. The component
 * tests share a fixture that turns automatic stepping off, so time advances when a test calls
 * StepTick. Results come from getters, mesh vertices and colours, and the renderers' property
 * blocks. Tests that read vertex positions or colours step first, while clamped positions are
 * checked straight after the call. Combat lighting is shared state, so the fixture resets it
 * together with the engine before and after a test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/GlintvaneShaderIds.h"
#include "vfx/GlintvaneStringVFX.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Vec2;
using S = GlintvaneStringVFX;

// The anchors lie 288 apart on y = 91, which makes (240, 91) the midpoint. Many expected numbers
// below follow from this layout, so moving an anchor means working them out again.
constexpr Vec2 kLeft{96, 91};
constexpr Vec2 kRight{384, 91};
constexpr Vec2 kRest{240, 91};

// The pocket stays 12 inside the anchors in x (108 to 372) and may go 76 below the rest line but
// only 0.65 x 76 above it. Tension weighs the vertical offset fully and the sideways one at 0.15.
// Touch (500, 53) becomes (372, 53), so tension is (38 + 0.15 x 132) / 76, about 0.76.
TEST(GlintvaneStringRulesTest, PullPocketClampAndTension) {
    struct Case {
        Vec2 touch, pocket;
        float tension;
    };
    const Case cases[] = {
        {{240, 0}, {240, 15}, 1.f},
        {{30, 91}, {108, 91}, 0.15f * 132.f / 76.f},
        {{240, 300}, {240, 91 + 0.65f * 76}, 0.65f},  // above the rest line: up to 140.4
        {{500, 53}, {372, 53}, (38.f + 0.15f * 132.f) / 76.f},
        {{240, 91}, {240, 91}, 0.f},
    };
    for (const Case& c : cases) {
        const Vec2 p = S::ClampPullPocket(c.touch, kLeft, kRight, 76.f);
        EXPECT_NEAR(p.x, c.pocket.x, 1e-4f) << c.touch.x << "," << c.touch.y;
        EXPECT_NEAR(p.y, c.pocket.y, 1e-4f) << c.touch.x << "," << c.touch.y;
        // Tension is measured from the clamped pocket, not from the raw touch: (240, 0) is 91
        // below the rest line but counts as 76, which gives exactly 1.
        EXPECT_NEAR(S::PullTension(p, kRest, 76.f), c.tension, 1e-4f) << c.touch.x << "," << c.touch.y;
    }
}

// The aim takes its x from the way back to the rest point and its y from |dy| + 24. From (300, 91)
// that is (-60, 24), normalised to about (-0.93, 0.37). The added 24 also keeps the vector from
// being zero when the pocket is at rest.
TEST(GlintvaneStringRulesTest, AimWithoutDirectionSeeksTheRestPointUpward) {
    EXPECT_EQ(S::RestSeekingAim({240, 60}, kRest), Vec2(0, 1));
    const Vec2 side = S::RestSeekingAim({300, 91}, kRest);
    const float len = std::sqrt(60.f * 60.f + 24.f * 24.f);
    EXPECT_NEAR(side.x, -60.f / len, 1e-5f);
    EXPECT_NEAR(side.y, 24.f / len, 1e-5f);
    const Vec2 above = S::RestSeekingAim({240, 120}, kRest);  // dy -29: |dy| + 24 keeps it upward
    EXPECT_EQ(above, Vec2(0, 1));
}

TEST(GlintvaneStringRulesTest, ReleaseSpeedDotsWidthsAndMoteBrightness) {
    // Speed has a floor and a cap: tension 0.1 still gives 351, and tension 2 gives the same 520
    // as tension 1.
    EXPECT_FLOAT_EQ(S::ReleaseSpeed(0.1f), 351.f);
    EXPECT_FLOAT_EQ(S::ReleaseSpeed(1.f), 520.f);
    EXPECT_FLOAT_EQ(S::ReleaseSpeed(2.f), 520.f);
    EXPECT_EQ(S::AimDotCount(0.f), 7);
    EXPECT_EQ(S::AimDotCount(1.f), 18);
    EXPECT_EQ(S::AimDotCount(0.5f), 12);  // 12.5 rounds to even
    EXPECT_EQ(S::AimDotCount(-3.f), 7);
    EXPECT_FLOAT_EQ(S::MoteBrightness(24), 1.f);
    EXPECT_FLOAT_EQ(S::MoteBrightness(300), 0.56f);
    // 62 motes lose half of the 0.44 range, which gives 0.78. The loss starts above 24 motes, and
    // 300 motes already sit at the lower end of 0.56.
    EXPECT_NEAR(S::MoteBrightness(62), 1.f - 0.44f * 0.5f, 1e-6f);
    // With no tension a mana ratio of 0.1 adds only 0.1125 to the base 8.5, while full tension and
    // mana together reach 13. The last argument widens the ribbon on its own, by 2.5 at value 1.
    EXPECT_FLOAT_EQ(S::RibbonHalfWidth(8.5f, 13.f, 0.f, 0.1f, 0.f), 8.6125f);
    EXPECT_FLOAT_EQ(S::RibbonHalfWidth(8.5f, 13.f, 1.f, 1.f, 0.f), 13.f);
    EXPECT_FLOAT_EQ(S::RibbonHalfWidth(8.5f, 13.f, 0.f, 0.f, 1.f), 11.f);
    // The middle of the string swells by 16 % at full tension: 13 x 1.16 = 15.08.
    EXPECT_FLOAT_EQ(S::RibbonLocalHalfWidth(13.f, 1.f, 0.5f), 15.08f);
}

TEST(GlintvaneStringRulesTest, CurvePassesThroughThePocketAtItsMiddle) {
    const Vec2 pocket{200, 40};
    // A quadratic curve does not pass through its control point, so that point must lie twice as
    // far from the chord's midpoint as the pocket. Here it is 2 x (200, 40) - (240, 91) = (160,
    // -11), and the curve at 0.5 comes back to (200, 40).
    const Vec2 c = S::ControlPoint(kLeft, pocket, kRight);
    const Vec2 mid = S::EvalQuadraticBezier(kLeft, c, kRight, 0.5f);
    EXPECT_NEAR(mid.x, pocket.x, 1e-4f);
    EXPECT_NEAR(mid.y, pocket.y, 1e-4f);
    EXPECT_EQ(S::EvalQuadraticBezier(kLeft, c, kRight, 0.f), kLeft);
    EXPECT_EQ(S::EvalQuadraticBezier(kLeft, c, kRight, 1.f), kRight);
    const Vec2 tangent = S::EvalQuadraticBezierTangent(kLeft, kRest * 1.f, kRight, 0.3f);  // straight string
    EXPECT_NEAR(tangent.y, 0.f, 1e-5f);
    // With the control point midway between the ends the derivative is constant: 2 x 144 = 288 at
    // any parameter, the full anchor distance.
    EXPECT_NEAR(tangent.x, 288.f, 1e-3f);
}

class GlintvaneStringTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        // The seed is set before the component exists, so the random mote values it draws are the
        // same in every run.
        engine::Random::InitState(7);
        go = engine::GameObject::Create("GlintvaneStringVFX");
        str = go->AddComponent<GlintvaneStringVFX>();
        // Without this the string could also advance by itself, and the checks that count single
        // ticks would no longer hold.
        str->SetAutoStep(false);
        str->SetPylonAnchors(kLeft, kRight);
        str->SetMana(10, 100);
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
    }
    // Vertices come in pairs, 2s and 2s + 1, on opposite sides of the curve at sample s. Half
    // their distance is the half width, whatever way the string slopes there.
    float RibbonHalfWidthAt(int sample) const {
        const auto& v = str->RibbonRenderer()->mesh->Vertices();
        const engine::Vec3 a = v[static_cast<size_t>(2 * sample)];
        const engine::Vec3 b = v[static_cast<size_t>(2 * sample + 1)];
        return 0.5f * std::hypot(a.x - b.x, a.y - b.y);
    }
    // The fallback of -1 keeps a property that was never set apart from one that was set to 0,
    // which the hidden string test expects.
    float BlockFloat(engine::MeshRenderer* r, int id) const {
        engine::MaterialPropertyBlock block;
        r->GetPropertyBlock(block);
        return block.GetFloat(id, -1.f);
    }
    engine::GameObject* go = nullptr;
    GlintvaneStringVFX* str = nullptr;
};

TEST_F(GlintvaneStringTest, SetUpMakesThreePiecesWithTheirSortingAndMaterials) {
    ASSERT_NE(str->RibbonRenderer(), nullptr);
    EXPECT_EQ(str->RibbonRenderer()->GetGameObject()->Name(), "EnergyStringRibbon");
    EXPECT_EQ(str->RibbonRenderer()->mesh->name, "GlintvaneEnergyStringMesh");
    // 74 vertices are 37 samples of two, and 216 indices are the 36 quads between them at six
    // each. Samples 0 and 36 are therefore the ends and 18 the middle.
    EXPECT_EQ(str->RibbonRenderer()->mesh->Vertices().size(), 74u);
    EXPECT_EQ(str->RibbonRenderer()->mesh->Triangles().size(), 216u);
    EXPECT_EQ(str->RibbonRenderer()->sharedMaterial()->name, "TMV_Runtime_Glintvane/2D/EnergyString");
    EXPECT_EQ(str->RibbonRenderer()->sortingLayerName(), "Effects");
    EXPECT_EQ(str->RibbonRenderer()->sortingOrder, 3);
    EXPECT_EQ(str->MoteRenderer()->sortingOrder, 4);
    EXPECT_EQ(str->AimRenderer()->sortingOrder, 5);
    EXPECT_EQ(str->MoteRenderer()->GetGameObject()->Name(), "LiveManaMotesMesh");
    EXPECT_EQ(str->AimRenderer()->GetGameObject()->Name(), "AimingArcMesh");
    EXPECT_EQ(str->MoteCapacity(), 220);
    EXPECT_FALSE(str->AimRenderer()->Enabled());
}

TEST_F(GlintvaneStringTest, PullAimsReleaseFlingsAndTheSpringOvershootsThenSettles) {
    // BeginPull clamps the touch and sets the tension at once, without waiting for a tick or
    // easing up to it.
    str->BeginPull({240, 0});
    EXPECT_TRUE(str->IsPulling());
    EXPECT_EQ(str->GetLaunchPocketWorldPos(), Vec2(240, 15));
    EXPECT_FLOAT_EQ(str->TensionAmount(), 1.f);
    EXPECT_EQ(str->GetAimDirection(), Vec2(0, 1));
    str->StepTick();  // while pulling the pocket stays where the pull put it
    EXPECT_EQ(str->GetLaunchPocketWorldPos(), Vec2(240, 15));
    EXPECT_TRUE(str->AimRenderer()->Enabled());

    str->UpdatePull({300, 60}, {1, 1});
    EXPECT_NEAR(str->GetAimAngleDeg(), 45.f, 1e-4f);

    // A zero direction hands the aim back to the rest-seeking rule, which replaces the 45 degree
    // aim set just before.
    str->UpdatePull({240, 15}, {0, 0});
    str->ReleasePull({0, 5});
    EXPECT_FALSE(str->IsPulling());
    EXPECT_FLOAT_EQ(str->PulsePhase(), 1.f);
    EXPECT_EQ(str->GetLaunchPocketWorldPos(), Vec2(240, 15));  // not moved until the next tick
    // The release velocity gives only the direction. Its length of 5 is dropped, and the speed
    // comes from tension 1, hence 520.
    EXPECT_FLOAT_EQ(str->PocketVelocity().y, 520.f);

    float highest = 0.f;
    int settledAt = -1;
    float previousTension = str->TensionAmount();
    for (int tick = 1; tick <= 240; ++tick) {
        str->StepTick();
        highest = std::max(highest, str->GetLaunchPocketWorldPos().y);
        // The tension moves by at most 0.075 a tick, so falling from 1 to 0 takes at least 14
        // ticks even though the pocket itself moves much faster.
        EXPECT_LE(std::fabs(str->TensionAmount() - previousTension), 0.075f + 1e-6f) << tick;
        previousTension = str->TensionAmount();
        // Records the first tick with the pocket exactly at rest and no velocity. The exact
        // comparison needs the spring to snap to its rest point, since a spring that only decays
        // could stay a tiny distance away.
        if (settledAt < 0 && str->GetLaunchPocketWorldPos() == kRest && str->PocketVelocity() == Vec2()) settledAt = tick;
    }
    EXPECT_GT(highest, 91.f + 5.f);  // it flew past the rest line along the shot
    ASSERT_GT(settledAt, 0);
    EXPECT_EQ(str->GetLaunchPocketWorldPos(), kRest);
    EXPECT_FLOAT_EQ(str->TensionAmount(), 0.f);
    EXPECT_NEAR(str->PulsePhase(), 0.f, 1e-6f);
}

TEST_F(GlintvaneStringTest, ReleaseWithoutVelocityUsesTheAimAndLowTensionFloor) {
    // UpdatePull works here without a BeginPull before it. The pocket is 10 aside and 6 below the
    // rest point, so tension is (6 + 1.5) / 76, about 0.1, well inside the range where the speed
    // floor applies.
    str->UpdatePull({250, 85}, {0.f, 0.f});
    ASSERT_LT(str->TensionAmount(), 0.35f);
    str->ReleasePull({0.05f, 0.05f});  // too slow to count: the aim decides
    const Vec2 v = str->PocketVelocity();
    EXPECT_NEAR(v.Length(), 351.f, 1e-3f);
    // The rest-seeking aim from (250, 85) is (-10, 30) normalised, so the velocity is about (-111,
    // 333).
    const Vec2 aim = str->GetAimDirection();
    EXPECT_NEAR(v.x / 351.f, aim.x, 1e-5f);
    EXPECT_NEAR(v.y / 351.f, aim.y, 1e-5f);
}

TEST_F(GlintvaneStringTest, CancelDropsTensionAtOnceThenTensionFollowsTheStretch) {
    str->BeginPull({240, 0});
    // Cancelling clears the tension but leaves the pocket where it was. The following ticks
    // therefore raise the tension again, towards the stretch that is still there, in steps of
    // 0.075.
    str->CancelPull();
    EXPECT_FLOAT_EQ(str->TensionAmount(), 0.f);
    EXPECT_FALSE(str->AimRenderer()->Enabled());
    str->StepTick();
    EXPECT_FLOAT_EQ(str->TensionAmount(), 0.075f);  // the stretch is still near 1
    str->StepTick();
    EXPECT_FLOAT_EQ(str->TensionAmount(), 0.15f);
    EXPECT_GT(str->GetLaunchPocketWorldPos().y, 15.f);  // springing back upward
}

TEST_F(GlintvaneStringTest, AimPreviewClampsAndDrawsItsDots) {
    // The preview allows the full 76 above the rest line (91 + 76 = 167), unlike a pull, which
    // stops at 140.4. A zero direction gives straight up here instead of the rest-seeking aim, and
    // tension 1.7 is cut to 1.
    str->UpdateAimPreview({50, 300}, {0, 0}, 1.7f);
    EXPECT_EQ(str->GetLaunchPocketWorldPos(), Vec2(108, 167));
    EXPECT_EQ(str->GetAimDirection(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(str->TensionAmount(), 1.f);
    str->UpdateAimPreview({240, 80}, {0, 3}, 0.5f);
    str->StepTick();
    const auto& colors = str->AimRenderer()->mesh->Colors();
    const auto& pos = str->AimRenderer()->mesh->Vertices();
    // One glyph quad and room for the largest count of 18 dots, four vertices each. The buffer
    // keeps this size, and unused quads are collapsed to the origin with a clear colour.
    ASSERT_EQ(colors.size(), 19u * 4);
    // Glyph plus 12 dots drawn, quads 13..18 collapsed.
    for (int q = 0; q <= 12; ++q) EXPECT_GT(colors[static_cast<size_t>(q * 4)].a, 0.f) << q;
    for (int q = 13; q < 19; ++q) {
        EXPECT_EQ(colors[static_cast<size_t>(q * 4)], engine::Color::Clear()) << q;
        EXPECT_EQ(pos[static_cast<size_t>(q * 4)], engine::Vec3()) << q;
    }
    // Dots run up the aim from the pocket, one spacing apart.
    const float phase = str->AimScrollPhase();
    auto centreY = [&](int q) {
        float y = 0.f;
        for (int i = 0; i < 4; ++i) y += pos[static_cast<size_t>(q * 4 + i)].y;
        return y / 4.f;
    };
    // The scroll phase shifts the whole row by part of a spacing, so the expected position must
    // include it. The direction (0, 3) is not unit length, yet the dots stay 22 apart.
    EXPECT_NEAR(centreY(1), 80.f + (phase + 1.f) * 22.f, 1e-3f);
    EXPECT_NEAR(centreY(2) - centreY(1), 22.f, 1e-3f);
    // Each later dot is fainter.
    EXPECT_GT(colors[4].a, colors[8].a);
}

TEST_F(GlintvaneStringTest, RibbonWidthsAtRestAndAtFullTension) {
    str->StepTick();
    // Without tension the width is the same along the whole string; 8.6125 comes from the
    // fixture's 10 of 100 mana.
    for (int s : {0, 18, 36}) EXPECT_NEAR(RibbonHalfWidthAt(s), 8.6125f, 1e-3f) << s;
    str->SetMana(100, 100);
    str->BeginPull({240, 0});
    str->StepTick();
    EXPECT_NEAR(RibbonHalfWidthAt(0), 13.f, 1e-3f);
    EXPECT_NEAR(RibbonHalfWidthAt(36), 13.f, 1e-3f);
    // Only the middle gets the extra swell, so the ends keep the plain 13 and still meet the
    // anchors at that width.
    EXPECT_NEAR(RibbonHalfWidthAt(18), 15.08f, 1e-3f);
    EXPECT_TRUE(str->RibbonRenderer()->Enabled());
}

TEST_F(GlintvaneStringTest, SchoolAndManaClampsAndShaderProperties) {
    // School ids are limited to 1 to 3, maximum mana to 1 to 512, and available mana cannot go
    // below 0. A maximum of at least 1 also keeps the mana ratio from dividing by zero.
    str->SetSchool(7);
    EXPECT_EQ(str->ActiveSchoolId(), 3);
    str->SetSchool(0);
    EXPECT_EQ(str->ActiveSchoolId(), 1);
    str->SetMana(50, 1000);
    EXPECT_EQ(str->MaxMana(), 512);
    EXPECT_EQ(str->AvailableMana(), 50);
    EXPECT_EQ(str->MoteCapacity(), 512);
    str->SetMana(-5, 0);
    EXPECT_EQ(str->MaxMana(), 1);
    EXPECT_EQ(str->AvailableMana(), 0);

    str->SetSchool(2);
    str->SetMana(50, 100);
    engine::MaterialPropertyBlock block;
    // The block is read without a tick in between, so SetSchool and SetMana must write the shader
    // properties themselves.
    str->RibbonRenderer()->GetPropertyBlock(block);
    const engine::Color school = block.GetColor(GlintvaneShaderIds::SchoolColor);
    // The colour gain uses the larger of tension and 0.4 x mana ratio: max(0, 0.4 x 0.5) = 0.2, so
    // gain is 1.208 and blue ends above 1.
    const float gain = 1.18f + 0.14f * 0.2f;  // max(t 0, 0.4 x m 0.5)
    EXPECT_NEAR(school.r, 0.173f * gain, 1e-5f);
    EXPECT_NEAR(school.b, 1.f * gain, 1e-5f);
    EXPECT_FLOAT_EQ(block.GetFloat(GlintvaneShaderIds::ManaRatio), 0.35f + 0.65f * 0.5f);
    EXPECT_FLOAT_EQ(block.GetFloat(GlintvaneShaderIds::Alpha), 0.95f);
    EXPECT_FLOAT_EQ(block.GetFloat(GlintvaneShaderIds::TensionAmount), 0.f);
}

TEST_F(GlintvaneStringTest, HiddenStringFreezesAndHasNoAlpha) {
    str->TriggerPylonPulse(true);
    str->SetVisible(false);
    const float pulse = str->PulsePhase();
    const float phase = str->AimScrollPhase();
    const float u0 = str->MoteU(0);
    str->StepTick();
    EXPECT_FLOAT_EQ(str->PulsePhase(), pulse);
    EXPECT_FLOAT_EQ(str->AimScrollPhase(), phase);
    EXPECT_FLOAT_EQ(str->MoteU(0), u0);
    EXPECT_FLOAT_EQ(BlockFloat(str->RibbonRenderer(), GlintvaneShaderIds::Alpha), 0.f);
    EXPECT_FALSE(str->RibbonRenderer()->Enabled());
    EXPECT_FALSE(str->MoteRenderer()->Enabled());
    // Showing the string turns both renderers on again at once, with no tick needed.
    str->SetVisible(true);
    EXPECT_TRUE(str->RibbonRenderer()->Enabled());
    EXPECT_TRUE(str->MoteRenderer()->Enabled());
}

TEST_F(GlintvaneStringTest, MotesSeedInRangeSlideWithinTheStringAndHideWithoutMana) {
    str->SetMana(200, 200);
    int positive = 0;
    for (int i = 0; i < 200; ++i) {
        EXPECT_GE(str->MoteU(i), 0.1f);
        EXPECT_LE(str->MoteU(i), 0.9f);
        const float speed = std::fabs(str->MoteSpeed(i));
        EXPECT_GE(speed, 0.003f);
        EXPECT_LE(speed, 0.011f);
        positive += str->MoteSpeed(i) > 0.f ? 1 : 0;
        const float side = str->MoteSideOffset(i);
        EXPECT_GE(std::fabs(side), 3.5f);
        EXPECT_LE(std::fabs(side), 12.5f);
        // The side follows from the index and not from chance, so the motes split evenly across
        // the string for any seed.
        EXPECT_EQ(side > 0.f, i % 2 == 0) << i;  // even motes on one side, odd on the other
    }
    // Around 100 of 200 are expected if both directions are equally likely, with a standard
    // deviation of about 7, so these bounds leave wide room for another seed.
    EXPECT_GT(positive, 60);  // both directions are well represented
    EXPECT_LT(positive, 140);
    for (int t = 0; t < 300; ++t) str->StepTick();
    for (int i = 0; i < 200; ++i) {
        EXPECT_GE(str->MoteU(i), 0.1f);
        EXPECT_LE(str->MoteU(i), 0.9f);
    }
    const auto& colors = str->MoteRenderer()->mesh->Colors();
    EXPECT_GT(colors[199 * 4].a, 0.f);
    // One mote stands for one point of mana. With 200 mana, quad 199 is the last one drawn and
    // quad 200 is a spare that must be cleared.
    EXPECT_EQ(colors[200 * 4], engine::Color::Clear());

    str->SetMana(0, 200);
    str->StepTick();
    EXPECT_FALSE(str->MoteRenderer()->Enabled());
    EXPECT_TRUE(str->RibbonRenderer()->Enabled());
}

TEST(GlintvaneStringTextureTest, FlatPointTexturesAreReplacedBySparkIgnoringCase) {
    engine::ResetEngineForTests();
    for (const char* name : {"POINT_fire", "point_ice", "ember"}) {
        auto* go = engine::GameObject::Create("String");
        // The object is inactive while the component is added, so the texture is in place before
        // activation runs the set-up that reads it.
        go->SetActive(false);
        auto* s = go->AddComponent<GlintvaneStringVFX>();
        auto texture = std::make_shared<engine::Texture>(4, 4, name);
        s->moteParticleTexture = texture;
        go->SetActive(true);
        engine::MaterialPropertyBlock block;
        s->MoteRenderer()->GetPropertyBlock(block);
        // The replacement is recognised by comparing pointers, so the fallback has to be one
        // shared texture and not a new one per call.
        const bool replaced = block.GetTexture(GlintvaneShaderIds::MainTex) == VfxMeshUtility::GetFallbackSparkTexture();
        EXPECT_EQ(replaced, std::string(name) != "ember") << name;
    }
    engine::ResetEngineForTests();
}

TEST_F(GlintvaneStringTest, AnchorLightFollowsManaAndTensionAndIsReturnedWhenHidden) {
    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    lights->SetExternalSimulationStepping(true);
    str->SetMana(50, 100);
    str->StepTick();
    int slot = -1;
    ASSERT_TRUE(lights->TryResolveHandle(str->AnchorLightHandle(), slot));
    engine::Light2D* light = lights->Slot(slot).Light.Get();
    // Half mana adds half of each range: radius 105 + 22.5 = 127.5 and intensity 0.36 + 0.18 =
    // 0.54.
    EXPECT_FLOAT_EQ(light->pointLightOuterRadius, 105.f + 45.f * 0.5f);
    EXPECT_NEAR(light->intensity, 0.36f + 0.36f * 0.5f, 1e-5f);
    EXPECT_NEAR(lights->Slot(slot).PulseAmplitude, 0.08f, 1e-6f);

    str->BeginPull({240, 15});
    str->StepTick();
    // Full tension brings the radius to its top of 150 although mana is still at half, and the
    // light moves down with the pocket to y = 15.
    EXPECT_FLOAT_EQ(light->pointLightOuterRadius, 150.f);
    EXPECT_FLOAT_EQ(light->GetTransform()->Position().y, 15.f);
    // Counted before the release, so the difference of one shows that the flash takes a light of
    // its own and the anchor light stays in use.
    const int before = lights->GetActivePointLightCount();
    str->ReleasePull({0, 1});  // plus a transient flash
    EXPECT_EQ(lights->GetActivePointLightCount(), before + 1);

    str->SetVisible(false);
    // Hiding gives the handle up immediately, with no tick in between, and -1 marks that none is
    // held.
    EXPECT_EQ(str->AnchorLightHandle(), -1);
    EXPECT_FALSE(lights->TryResolveHandle((slot | 0), slot) && lights->Slot(slot).IsAnchor);

    // A light released behind the string's back (battle set-up releases all) is asked for again.
    str->SetVisible(true);
    str->StepTick();
    lights->ReleaseAllLights();
    str->StepTick();
    EXPECT_TRUE(lights->TryResolveHandle(str->AnchorLightHandle(), slot));
}

}  // namespace
}  // namespace gv
