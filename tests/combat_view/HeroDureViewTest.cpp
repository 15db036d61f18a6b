#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CombatViewTestSupport.h"
#include "combat_view/ContactShadowBinder.h"
#include "combat_view/HeroDureView.h"
#include "engine/render/SpriteRenderer.h"

namespace gv::test {
namespace {

using P = DurePoseState;

// Without a cast clip the length is the requested one but at least 1, so 0 and -3 both last one
// tick. With a clip it is at least 32, which stretches 16 to 32 and leaves 40 as it is.
TEST(HeroDureRules, FlourishLengths) {
    struct Case {
        int d;
        bool clip;
        int length;
    };
    const Case cases[] = {{16, true, 32}, {16, false, 16}, {0, false, 1}, {-3, false, 1}, {40, true, 40}, {18, false, 18}};
    for (const auto& c : cases) EXPECT_EQ(HeroDureView::FlourishLength(c.d, c.clip), c.length) << c.d;
}

// LeanTarget packs two values into a Vec2: x is the sideways shift and y the tilt. The tilt has
// the opposite sign to the shift, so aiming right at 380 gives 16 and -11, and aiming left at 100
// gives -16 and 11.
TEST(HeroDureRules, LeanTargetsAndMirrorHysteresis) {
    struct Lean {
        P pose;
        float x, leanX, tilt;
    };
    const Lean leans[] = {{P::Pulling, 380.f, 16.f, -11.f}, {P::Pulling, 100.f, -16.f, 11.f},
                          {P::Casting, 310.f, 8.f, -5.5f},  {P::Idle, 380.f, 0.f, 0.f}};
    for (const auto& c : leans) {
        const engine::Vec2 t = HeroDureView::LeanTarget(c.pose, c.x, 0, false);
        EXPECT_FLOAT_EQ(t.x, c.leanX);
        EXPECT_FLOAT_EQ(t.y, c.tilt);
    }
    const engine::Vec2 cheer = HeroDureView::LeanTarget(P::Victory, 100.f, 5, false);
    EXPECT_FLOAT_EQ(cheer.x, 0.f);
    // The cheer sways by 0.22 per tick: tick 5 gives sin(1.1). The last argument cuts the swing
    // from 8 to 2.
    EXPECT_NEAR(cheer.y, std::sin(1.1f) * 8.f, 1e-5f);
    EXPECT_NEAR(HeroDureView::LeanTarget(P::Victory, 100.f, 5, true).y, std::sin(1.1f) * 2.f, 1e-5f);

    // Moving the aim across the middle: 210 turns her, 222 turns her back.
    struct Step {
        float x;
        bool mirrored;
    };
    // The same 215 appears with both answers: it stays unmirrored when coming from the right and
    // mirrored when coming from the left. Each result is fed into the next call, so the order of
    // the steps matters.
    const Step path[] = {{380.f, false}, {215.f, false}, {209.f, true},  {100.f, true},
                         {215.f, true},  {221.f, true},  {222.f, false}, {215.f, false}};
    bool mirrored = false;
    for (const auto& s : path) {
        mirrored = HeroDureView::MirrorFor(P::Pulling, mirrored, s.x);
        EXPECT_EQ(mirrored, s.mirrored) << s.x;
    }
    // Idle and Victory ignore the previous state and always face forward, even when she was
    // mirrored before.
    EXPECT_FALSE(HeroDureView::MirrorFor(P::Idle, true, 100.f));
    EXPECT_FALSE(HeroDureView::MirrorFor(P::Victory, true, 100.f));
}

TEST(HeroDureRules, EyeColoursNeverExceedFullBrightness) {
    EXPECT_EQ(HeroDureView::EyeColorFor(MagicSchool::Fire), HeroDureView::EyeColorPyro);
    EXPECT_EQ(HeroDureView::EyeColorFor(MagicSchool::Ice), HeroDureView::EyeColorCryo);
    EXPECT_EQ(HeroDureView::EyeColorFor(MagicSchool::Death), HeroDureView::EyeColorSpirit);
    // Passive has no colour of its own and uses the fire colour.
    EXPECT_EQ(HeroDureView::EyeColorFor(MagicSchool::Passive), HeroDureView::EyeColorPyro);
    // The glow multiplies the colour channels and each is capped at 1, so red stays at 1 while
    // green and blue rise by 1.15. Alpha is left alone.
    const engine::Color pyro = HeroDureView::EyeTint(HeroDureView::EyeColorPyro, 1.15f);
    EXPECT_FLOAT_EQ(pyro.r, 1.f);
    EXPECT_NEAR(pyro.g, 0.956f, 5e-4f);
    EXPECT_NEAR(pyro.b, 0.320f, 5e-4f);
    EXPECT_FLOAT_EQ(pyro.a, 1.f);
    EXPECT_FLOAT_EQ(HeroDureView::EyeGlow(P::Casting, 7), 1.15f);
    // The idle glow pulses around 0.88 by 0.12, at 0.15 per tick, so tick 10 gives sin(1.5). The
    // casting glow is a steady 1.15.
    EXPECT_NEAR(HeroDureView::EyeGlow(P::Idle, 10), 0.88f + 0.12f * std::sin(1.5f), 1e-6f);
}

TEST(HeroDureRules, ClipFramesAndPoseTransforms) {
    // A 12-frame cast clip runs once through a 32-tick flourish.
    EXPECT_EQ(HeroDureView::ClipFrame(P::Casting, 12, 0, 32, 32), 0);
    // The fourth argument counts the ticks left, not those passed. With 1 of 32 left, 31 have
    // passed: 31 x 12 / 32 = 11.6, cut to frame 11. With 16 left it is 16 x 12 / 32 = 6.
    EXPECT_EQ(HeroDureView::ClipFrame(P::Casting, 12, 0, 1, 32), 11);
    EXPECT_EQ(HeroDureView::ClipFrame(P::Casting, 12, 0, 16, 32), 6);
    // Other clips loop at five ticks a frame: tick 29 is frame 5, and tick 30 would be frame 6 and
    // wraps to 0.
    EXPECT_EQ(HeroDureView::ClipFrame(P::Idle, 6, 29, 0, 1), 5);
    EXPECT_EQ(HeroDureView::ClipFrame(P::Pulling, 6, 30, 0, 1), 0);

    const float S = 70.f;
    // A clip drawn on a larger canvas is scaled up and then lifted by (factor - 1) x a fraction x
    // S to keep the feet in place: 0.08 x 0.457 x 70 = 2.56. Without a clip the pull is a small
    // crouch of -3 instead.
    auto pull = HeroDureView::PoseTransform(P::Pulling, true, 0, 0, 0, 18, S);
    EXPECT_NEAR(pull.heightOffset, 0.08f * 0.457f * S, 1e-4f);
    EXPECT_FLOAT_EQ(pull.sizeFactor, 1.08f);
    EXPECT_FLOAT_EQ(pull.anchorFraction, 0.041f);
    pull = HeroDureView::PoseTransform(P::Pulling, false, 0, 0, 0, 18, S);
    EXPECT_FLOAT_EQ(pull.heightOffset, -3.f);
    EXPECT_FLOAT_EQ(pull.sizeFactor, 1.03f);
    // Mid-flourish: s = 1.
    auto cast = HeroDureView::PoseTransform(P::Casting, true, 0, 0, 16, 32, S);
    // The same lift for the cast clip's 1.71 canvas: 0.71 x 0.452 x 70 = 22.46, plus a rise of 0.5
    // at the middle of the flourish.
    EXPECT_NEAR(cast.heightOffset, 0.5f + 0.71f * 0.452f * S, 1e-3f);
    EXPECT_FLOAT_EQ(cast.sizeFactor, 1.71f);
    EXPECT_NEAR(cast.shadowHeight, 0.15f, 1e-6f);
    cast = HeroDureView::PoseTransform(P::Casting, false, 0, 0, 9, 18, S);
    EXPECT_NEAR(cast.heightOffset, 4.5f, 1e-5f);
    EXPECT_NEAR(cast.sizeFactor, 1.06f, 1e-6f);
    EXPECT_NEAR(cast.shadowHeight, 0.55f, 1e-6f);
    auto cheer = HeroDureView::PoseTransform(P::Victory, false, 10, 0, 0, 18, S);
    // Without a clip she hops: the absolute sine keeps the height at or above the ground, and at
    // 0.18 per tick, tick 10 gives 11 x sin(1.8), about 10.7. With a clip the offset is 0.
    EXPECT_NEAR(cheer.heightOffset, 11.f * std::abs(std::sin(1.8f)), 1e-4f);
    cheer = HeroDureView::PoseTransform(P::Victory, true, 10, 20, 0, 18, S);
    EXPECT_FLOAT_EQ(cheer.heightOffset, 0.f);
    EXPECT_NEAR(cheer.shadowHeight, 0.35f, 1e-5f);
    const auto idle = HeroDureView::PoseTransform(P::Idle, true, 20, 0, 0, 18, S);
    EXPECT_NEAR(idle.heightOffset, 0.18f * 2.2f * std::sin(1.6f), 1e-5f);
    EXPECT_FLOAT_EQ(idle.anchorFraction, 0.079f);
}

TEST(HeroDureFallbackArt, HoodAndEyesPixels) {
    using Rgba = std::array<uint8_t, 4>;
    for (int r : {0, 5, 12, 120, 127})
        for (int c = 0; c < 128; ++c) ASSERT_EQ(HeroDureView::HoodPixel(c, r)[3], 0) << c << "," << r;
    // Row 66: the face opening in the middle, lit cloak at u = -0.35, shaded at u = 0.35.
    EXPECT_EQ(HeroDureView::HoodPixel(64, 66), (Rgba{18, 16, 32, 255}));
    // Columns 41 and 86 lie equally far from the middle, at (41.5 - 64) / 64 and (86.5 - 64) / 64,
    // so the different colours come from the shading and not from the distance.
    EXPECT_EQ(HeroDureView::HoodPixel(41, 66), (Rgba{43, 62, 128, 255}));
    EXPECT_EQ(HeroDureView::HoodPixel(86, 66), (Rgba{28, 38, 82, 255}));
    // Row 22 is the hem: every pixel inside the outline is gold.
    int gold = 0;
    for (int c = 0; c < 128; ++c) {
        const Rgba p = HeroDureView::HoodPixel(c, 22);
        // Transparent pixels and the dark outline are passed over. The count of gold pixels
        // afterwards makes sure that the loop did not simply skip the whole row.
        if (p[3] == 0 || p == Rgba{30, 20, 38, 255}) continue;
        ASSERT_EQ(p, (Rgba{238, 190, 76, 255})) << c;
        ++gold;
    }
    EXPECT_GT(gold, 50);
    // The hood's tip leans right: at row 110 the right half holds more of it.
    int left = 0, right = 0;
    // Rows count upwards: the hem is at row 22 and the tip at row 110.
    for (int c = 0; c < 128; ++c)
        if (HeroDureView::HoodPixel(c, 110)[3] > 0) (c < 64 ? left : right)++;
    EXPECT_GT(right, left);

    // Distances run from the eye's centre to the middle of the pixel. The left centre is (23, 32),
    // so pixel (27, 32) is 4.5 across and 0.5 up from it, which gives the 4.53 noted below.
    EXPECT_EQ(HeroDureView::EyesAlpha(23, 32), 255);
    EXPECT_EQ(HeroDureView::EyesAlpha(41, 31), 255);
    // Outside the cores the glow falls off as 0.85 e^(-d^2 / 26) of the nearer centre.
    EXPECT_EQ(HeroDureView::EyesAlpha(27, 32), 99);  // d = 4.53: 98.52
    EXPECT_EQ(HeroDureView::EyesAlpha(14, 31), 13);  // d = 8.51: 13.33
    EXPECT_EQ(HeroDureView::EyesAlpha(31, 38), 3);   // d = 10.70 from the left eye: 2.65
    EXPECT_EQ(HeroDureView::EyesAlpha(0, 0), 0);
    const auto& eyes = HeroDureView::GetOrCreateFallbackEyesSprite();
    EXPECT_EQ(eyes->texture()->Width(), 64);
    EXPECT_EQ(eyes->texture()->Name(), "HeroDureGlowingEyes_64");
    EXPECT_EQ(eyes->name, "HeroDureGlowingEyesSprite");
    const auto& hood = HeroDureView::GetOrCreateFallbackHoodSprite();
    EXPECT_EQ(hood->texture()->Width(), 128);
    EXPECT_EQ(hood.get(), HeroDureView::GetOrCreateFallbackHoodSprite().get());
    // Pixel (64, 66) has the blue 32 that HoodPixel returned for the face opening, so the texture
    // is filled from that function with its rows the same way up.
    EXPECT_NEAR(hood->texture()->GetPixel(64, 66).b, 32.f / 255.f, 1e-3f);
}

class HeroDureViewTest : public CombatViewTest {
protected:
    // A null registry means that there is no art at all, which brings up the generated hood. The
    // school starts as Fire.
    HeroDureView* MakeHero(const SpriteRegistrySO* reg) {
        auto* go = engine::GameObject::Create("HeroDureView");
        auto* hero = go->AddComponent<HeroDureView>();
        hero->Initialize(reg, MagicSchool::Fire);
        return hero;
    }
    // A clip whose frames are stand-in pictures of widths 10, 11, 12...: a frame is told by its width.
    void AddSizedClip(const std::string& key, int frames) {
        auto entry = std::make_shared<SpriteEntry>();
        entry->name = key;
        // AddSizedEntry adds a record for each frame too, and only its image is reused here.
        // UseStandInResources has to run first, since the pictures are written into its folder.
        // Files are named by size, so clips share them: frame 0 of every clip is the same 10 x 10
        // picture.
        for (int i = 0; i < frames; ++i) entry->frames.push_back(AddSizedEntry(key + std::to_string(i), 10 + i, 10)->sprite);
        registry.sprites.push_back(entry);
        registry.RebuildIndex();
    }
    static float Width(const HeroDureView* hero) {
        const auto& s = hero->BodyRenderer()->sprite;
        // Gives -1 when the body has no sprite, which no frame width can match.
        return s ? s->Size().x : -1.f;
    }
};

TEST_F(HeroDureViewTest, WithoutArtSheIsTheHoodWithGlowingEyes) {
    auto* hero = MakeHero(nullptr);
    EXPECT_TRUE(hero->IsUsingProceduralFallback());
    EXPECT_EQ(hero->GetTransform()->Position().x, 240.f);
    EXPECT_EQ(hero->GetTransform()->Position().y, 50.f);
    ASSERT_NE(hero->BodyRenderer(), nullptr);
    EXPECT_EQ(hero->BodyRenderer()->GetGameObject()->Name(), "DureBody");
    EXPECT_EQ(hero->BodyRenderer()->sprite.get(), HeroDureView::GetOrCreateFallbackHoodSprite().get());
    auto* eyes = hero->glowingEyesRenderer.Get();
    ASSERT_NE(eyes, nullptr);
    EXPECT_TRUE(eyes->Enabled());
    EXPECT_EQ(hero->BodyRenderer()->sortingLayerName(), "Effects");
    EXPECT_EQ(hero->BodyRenderer()->sortingOrder, -2);
    EXPECT_EQ(eyes->sortingOrder, -1);
    // The body fills a 70-pixel square; the eyes sit 0.12 of it above the centre.
    EXPECT_NEAR(hero->BodyRenderer()->GetTransform()->LocalScale().x, 70.f / 128.f, 1e-4f);
    EXPECT_NEAR(eyes->GetTransform()->LocalPosition().y - hero->BodyRenderer()->GetTransform()->LocalPosition().y,
                8.4f, 1e-4f);
    hero->SetSchool(MagicSchool::Ice, true);
    hero->SetPulling(true, {300.f, 120.f});
    // A pull keeps the glow at a steady 1.15, so the colour can be compared exactly; the idle glow
    // would change with the tick.
    hero->StepTick();
    EXPECT_EQ(eyes->color, HeroDureView::EyeTint(HeroDureView::EyeColorCryo, 1.15f));
    ASSERT_NE(hero->contactShadow.Get(), nullptr);
    EXPECT_EQ(hero->contactShadow->Profile(), ContactShadowProfile::HeroDure);
}

TEST_F(HeroDureViewTest, ShotReleaseFlourishAndReturn) {
    auto* hero = MakeHero(nullptr);
    hero->SetPulling(true, {380.f, 120.f});
    EXPECT_EQ(hero->CurrentPose(), P::Pulling);
    // The lean moves towards its target a little each tick. Sixty ticks bring it within a
    // thousandth of 16 and -11.
    for (int i = 0; i < 60; ++i) hero->StepTick();
    EXPECT_NEAR(hero->Lean().x, 16.f, 1e-3f);
    EXPECT_NEAR(hero->Lean().y, -11.f, 1e-3f);
    EXPECT_FALSE(hero->BodyRenderer()->flipX);
    // A release alone goes to Idle; the cast pose begins only with the flourish that follows it.
    hero->SetPulling(false, {240.f, 91.f});
    EXPECT_EQ(hero->CurrentPose(), P::Idle);
    hero->TriggerCastFlourish({240.f, 91.f}, 18);
    EXPECT_EQ(hero->CurrentPose(), P::Casting);
    // There is no cast clip here, so the 18 ticks are not stretched: after 17 she is still
    // casting, and the 18th returns her to Idle.
    for (int i = 0; i < 17; ++i) hero->StepTick();
    EXPECT_EQ(hero->CurrentPose(), P::Casting);
    hero->StepTick();
    EXPECT_EQ(hero->CurrentPose(), P::Idle);
    // A flourish of 0 lasts one tick.
    hero->TriggerCastFlourish({240.f, 91.f}, 0);
    EXPECT_EQ(hero->FlourishDuration(), 1);
    hero->StepTick();
    EXPECT_EQ(hero->CurrentPose(), P::Idle);
}

TEST_F(HeroDureViewTest, CastingWhileHoldingTheSlingAndVictory) {
    auto* hero = MakeHero(nullptr);
    hero->SetPulling(true, {100.f, 120.f});
    hero->StepTick();
    EXPECT_TRUE(hero->BodyRenderer()->flipX);
    hero->TriggerCastFlourish({100.f, 500.f}, 16);
    // A flourish takes over from a held sling, and a tick alone does not hand it back. The next
    // SetPulling(true) does.
    EXPECT_EQ(hero->CurrentPose(), P::Casting);
    hero->StepTick();
    EXPECT_EQ(hero->CurrentPose(), P::Casting);
    hero->SetPulling(true, {120.f, 120.f});
    EXPECT_EQ(hero->CurrentPose(), P::Pulling);
    // A release during the flourish goes back to casting for the rest of it.
    hero->SetPulling(false, {120.f, 120.f});
    EXPECT_EQ(hero->CurrentPose(), P::Casting);
    // Sixteen ticks were asked for and one has passed, so 20 more surely run the flourish out.
    for (int i = 0; i < 20; ++i) hero->StepTick();
    EXPECT_EQ(hero->CurrentPose(), P::Idle);

    hero->TriggerVictoryCheer();
    EXPECT_EQ(hero->CurrentPose(), P::Victory);
    // Victory outranks the rest: pulling, casting and releasing do not change the pose. Only
    // ResetToIdle ends it, and it clears the lean at once instead of easing it back.
    hero->SetPulling(true, {100.f, 120.f});
    hero->TriggerCastFlourish({100.f, 500.f}, 16);
    hero->SetPulling(false, {100.f, 120.f});
    hero->StepTick();
    EXPECT_EQ(hero->CurrentPose(), P::Victory);
    EXPECT_FALSE(hero->BodyRenderer()->flipX);
    hero->ResetToIdle();
    EXPECT_EQ(hero->CurrentPose(), P::Idle);
    EXPECT_FLOAT_EQ(hero->Lean().x, 0.f);
}

TEST_F(HeroDureViewTest, PoseClipsPlayAndTheCastClipRunsOnceThroughItsFlourish) {
    UseStandInResources();
    AddSizedClip("dure_anim_idle", 6);
    AddSizedClip("dure_anim_cast", 12);
    auto* hero = MakeHero(&registry);
    EXPECT_FALSE(hero->IsUsingProceduralFallback());
    EXPECT_FALSE(hero->glowingEyesRenderer->Enabled());
    EXPECT_TRUE(hero->IsUsingHdMultiFrame());
    // Only two of the poses have clips, so the view must not report a full set.
    EXPECT_FALSE(hero->HasAllPoseAnimClips());
    EXPECT_FLOAT_EQ(Width(hero), 10.f);
    for (int i = 0; i < 5; ++i) hero->StepTick();
    EXPECT_FLOAT_EQ(Width(hero), 11.f);  // frame 1 after five ticks
    hero->TriggerCastFlourish({240.f, 400.f}, 16);
    // The requested 16 is stretched to 32 because a cast clip exists. The first cast frame shows
    // at once, without waiting for a tick.
    EXPECT_EQ(hero->FlourishDuration(), 32);
    EXPECT_FLOAT_EQ(Width(hero), 10.f);  // cast frame 0
    // After 31 ticks the frame is 31 x 12 / 32, cut to 11, and its width is 10 + 11 = 21.
    for (int i = 0; i < 31; ++i) hero->StepTick();
    EXPECT_FLOAT_EQ(Width(hero), 21.f);  // cast frame 11 as the flourish ends
    hero->StepTick();
    EXPECT_EQ(hero->CurrentPose(), P::Idle);
    // The cast clip's enlarged canvas: 1.71 x 70 square, lifted to keep the feet put.
    hero->TriggerCastFlourish({240.f, 400.f}, 16);
    EXPECT_NEAR(hero->BodyRenderer()->GetTransform()->LocalScale().x, 1.71f * 70.f / 10.f, 1e-3f);
}

TEST_F(HeroDureViewTest, WithoutStillPosesAPoseWithoutAClipHoldsTheIdleFrameOrKeepsTheBody) {
    UseStandInResources();
    AddSizedClip("dure_anim_idle", 6);
    auto* hero = MakeHero(&registry);
    // Twelve ticks at five a frame reach idle frame 2, which is 12 wide. A still idle frame of 10
    // after the pull is thus a real change back to frame 0, and the tick after it shows that the
    // frame is held.
    for (int i = 0; i < 12; ++i) hero->StepTick();
    EXPECT_FLOAT_EQ(Width(hero), 12.f);
    hero->SetPulling(true, {300.f, 120.f});  // no pull clip, no still poses
    EXPECT_FLOAT_EQ(Width(hero), 10.f);
    hero->StepTick();
    EXPECT_FLOAT_EQ(Width(hero), 10.f);

    // Only a victory clip: the body keeps the sprite it had in every other pose.
    registry = SpriteRegistrySO{};
    AddSizedClip("dure_anim_victory", 4);
    auto* go = engine::GameObject::Create("HeroDureView2");
    auto* other = go->AddComponent<HeroDureView>();
    // The body is made and assigned before Initialize so that it already has a sprite. Its width
    // of 33 matches none of the clip's frames, which are 10 to 13 wide.
    auto* body = engine::GameObject::Create("DureBody", go)->AddComponent<engine::SpriteRenderer>();
    body->sprite = SizedSprite(33.f, 33.f);
    other->bodyRenderer = body;
    other->Initialize(&registry, MagicSchool::Death);
    // One clip is enough to count as having art, so the hood does not replace the sprite that the
    // body came with.
    EXPECT_FALSE(other->IsUsingProceduralFallback());
    EXPECT_FLOAT_EQ(Width(other), 33.f);
    other->SetPulling(true, {300.f, 120.f});
    other->TriggerCastFlourish({300.f, 300.f}, 16);
    for (int i = 0; i < 3; ++i) other->StepTick();
    EXPECT_FLOAT_EQ(Width(other), 33.f);
    other->TriggerVictoryCheer();
    EXPECT_FLOAT_EQ(Width(other), 10.f);
}

TEST_F(HeroDureViewTest, StillPosesByPose) {
    UseStandInResources();
    AddSizedClip("dure_poses", 3);
    auto* hero = MakeHero(&registry);
    // Still poses are not a multi-frame clip; the pose itself is the index: Idle 0, Pulling 1,
    // Casting 2. Victory would be 3 and is held to the last picture, so it shares the casting one.
    EXPECT_FALSE(hero->IsUsingHdMultiFrame());
    EXPECT_FLOAT_EQ(Width(hero), 10.f);
    hero->SetPulling(true, {300.f, 120.f});
    EXPECT_FLOAT_EQ(Width(hero), 11.f);
    hero->TriggerCastFlourish({300.f, 300.f}, 16);
    EXPECT_FLOAT_EQ(Width(hero), 12.f);
    hero->TriggerVictoryCheer();
    EXPECT_FLOAT_EQ(Width(hero), 12.f);  // min(pose, count - 1)
}

}  // namespace
}  // namespace gv::test
