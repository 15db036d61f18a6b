/*
 * Tests the decoration of the home camp: that its images are built once in a fixed order, that its
 * motion stays within set ranges, and that its procedural sprites have the right shape. The
 * component builds its images under a stage object and keeps them in lists of glows, rising
 * particles, stars and orbiting motes. Static pose functions turn a list entry and a clock time
 * into position, colour and scale, so motion can be sampled without running frames. Animate writes
 * those same poses to the images, which one test compares directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "vfx/HomeCampAtmosphereVFX.h"

namespace gv {
namespace {

using H = HomeCampAtmosphereVFX;

class HomeCampAtmosphereTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        // The cast picks the overload that takes a GameObject parent, as a bare nullptr could
        // match more than one. The stage is made again for each test because the engine reset
        // discards the previous one.
        stage = engine::CreateUiObject("CampStageLayer", static_cast<engine::GameObject*>(nullptr));
    }
    void TearDown() override { engine::ResetEngineForTests(); }
    // Counts direct children whose name starts with "Vfx_". Children already marked for
    // destruction are left out because they remain in the hierarchy until the frame ends; the
    // stale star would otherwise be counted too.
    int VfxChildren() const {
        int n = 0;
        engine::GameObject* go = stage->GetGameObject();
        for (int i = 0; i < go->ChildCount(); ++i)
            n += (go->GetChild(i)->Name().rfind("Vfx_", 0) == 0 && !go->GetChild(i)->IsDestroyRequested()) ? 1 : 0;
        return n;
    }
    engine::RectTransform* stage = nullptr;
};

TEST_F(HomeCampAtmosphereTest, BuildsEveryImageOnceWithItsCounts) {
    // A stale image saved with the scene is removed before building.
    engine::CreateUiObject("Vfx_Star_0", stage);
    // Has no "Vfx_" prefix, so the clean-up before building must leave it alone.
    engine::CreateUiObject("Keep_Me", stage);
    auto* vfx = stage->GetGameObject()->AddComponent<H>();
    ASSERT_TRUE(vfx->IsBuilt());
    // 12 stars + mosaic glow + perspective holder + 13 glows + 39 rising + 13 orbiting (the ring sits under the holder).
    EXPECT_EQ(VfxChildren(), 12 + 2 + 13 + 39 + 13);
    EXPECT_NE(stage->GetGameObject()->FindChild("Keep_Me"), nullptr);
    EXPECT_NE(stage->GetGameObject()->FindChild("Vfx_StarMosaicPersp/Vfx_StarMosaicRuneRing"), nullptr);
    for (const auto& g : vfx->Glows()) EXPECT_TRUE(g.Img);
    for (const auto& r : vfx->Rising()) EXPECT_TRUE(r.Img);
    for (const auto& s : vfx->Stars()) EXPECT_TRUE(s.Img);
    for (const auto& m : vfx->OrbitMotes()) EXPECT_TRUE(m.Img);

    // Enabling again and asking for the build directly must both find the images in place; a
    // second build would raise the count above 79.
    vfx->SetEnabled(false);
    vfx->SetEnabled(true);
    vfx->BuildAtmosphereIfNeeded();
    EXPECT_EQ(VfxChildren(), 12 + 2 + 13 + 39 + 13);

    // Spot checks against the layout tables.
    const auto& star7 = vfx->Stars()[7];
    EXPECT_EQ(star7.Rt->anchorMin(), engine::Vec2(0.625f, 0.878f));
    EXPECT_FLOAT_EQ(star7.MaxAlpha, 0.68f);
    EXPECT_FLOAT_EQ(star7.Speed, 1.25f + 0.34f * 2);
    EXPECT_EQ(star7.Rt->sizeDelta(), engine::Vec2(13.f, 13.f));
    const auto& veil = vfx->Glows()[0];
    EXPECT_EQ(veil.Rt->GetGameObject()->Name(), "Vfx_AuroraVeil_L");
    EXPECT_EQ(vfx->Glows()[12].Rt->GetGameObject()->Name(), "Vfx_CastleBeacon");
    // These index and name pairs fix the build order. Lantern dust comes in twos, so lantern 2,
    // mote 1 is entry 2 x 2 + 1 = 5, and the fireflies start at 6, which puts number 6 at entry
    // 12.
    EXPECT_EQ(vfx->Rising()[14].Rt->GetGameObject()->Name(), "Vfx_EmberL_0");
    EXPECT_EQ(vfx->Rising()[38].Rt->GetGameObject()->Name(), "Vfx_CrystalSpark_1");
    EXPECT_EQ(vfx->OrbitMotes()[5].Rt->GetGameObject()->Name(), "Vfx_LanternDust_2_1");
    EXPECT_EQ(vfx->OrbitMotes()[12].Rt->GetGameObject()->Name(), "Vfx_ValleyFirefly_6");
    // Decoration must not take pointer events meant for the controls beneath it.
    EXPECT_FALSE(vfx->Glows()[3].Img->raycastTarget);
}

TEST_F(HomeCampAtmosphereTest, MotionStaysInItsRanges) {
    auto* vfx = stage->GetGameObject()->AddComponent<H>();
    // Rising particles: from the origin at alpha 0, full peak at 18 %, half of it at 76 % of the cycle.
    const RisingParticle& dust0 = vfx->Rising()[0];
    // Zero alpha at the start of the cycle hides the jump when a particle returns to its origin.
    CampPose p = H::RisingPose(dust0, 0.f);
    EXPECT_NEAR(p.Anchor.x, dust0.OriginUv.x, 1e-6f);
    EXPECT_NEAR(p.Anchor.y, dust0.OriginUv.y, 1e-6f);
    EXPECT_FLOAT_EQ(p.Color.a, 0.f);
    EXPECT_NEAR(H::RisingPose(dust0, 0.18f * dust0.CycleDuration).Color.a, dust0.PeakAlpha, 1e-4f);
    EXPECT_NEAR(H::RisingPose(dust0, 0.76f * dust0.CycleDuration).Color.a, dust0.PeakAlpha * 0.5f, 1e-4f);

    struct Range { float lo, hi; };
    // Alpha ranges over a minute of clock, sampled every 1/30 s.
    const Range veil{0.05f, 0.12f};
    // The extremes start outside the expected ranges, low ones high and high ones low, so the
    // first sample replaces them.
    float ringLo = 1, ringHi = 0, veilLo = 1, veilHi = 0, starLo = 1, starHi = 0, scaleLo = 9, scaleHi = 0;
    for (int i = 0; i < 1800; ++i) {
        const float t = i / 30.f;
        const CampPose g = H::GlowPose(vfx->Glows()[0], t);
        veilLo = std::min(veilLo, g.Color.a), veilHi = std::max(veilHi, g.Color.a);
        EXPECT_LE(std::fabs(g.Anchor.x - 0.24f), 0.015f + 1e-6f);
        ringLo = std::min(ringLo, H::RuneRingAlpha(t)), ringHi = std::max(ringHi, H::RuneRingAlpha(t));
        const CampPose s = H::StarPose(vfx->Stars()[0], t);
        starLo = std::min(starLo, s.Color.a), starHi = std::max(starHi, s.Color.a);
        scaleLo = std::min(scaleLo, s.Scale), scaleHi = std::max(scaleHi, s.Scale);
        for (const OrbitMote& m : vfx->OrbitMotes()) {
            const CampPose o = H::OrbitPose(m, t);
            // The radii are limits for each axis separately, measured in anchor units and not in
            // pixels.
            EXPECT_LE(std::fabs(o.Anchor.x - m.CenterUv.x), m.RadiusX + 1e-6f);
            EXPECT_LE(std::fabs(o.Anchor.y - m.CenterUv.y), m.RadiusY + 1e-6f);
        }
        for (const RisingParticle& r : vfx->Rising()) {
            const CampPose q = H::RisingPose(r, t);
            EXPECT_GE(q.Color.a, 0.f);
            EXPECT_LE(q.Color.a, r.PeakAlpha + 1e-6f);
        }
    }
    EXPECT_GE(veilLo, veil.lo - 1e-6f);
    EXPECT_LE(veilHi, veil.hi + 1e-6f);
    EXPECT_GE(ringLo, 0.14f - 1e-6f);
    EXPECT_LE(ringHi, 0.22f + 1e-6f);
    EXPECT_GE(starLo, 0.14f - 1e-6f);
    EXPECT_LE(starHi, 0.86f + 1e-6f);
    EXPECT_GE(scaleLo, 0.78f - 1e-6f);
    EXPECT_LE(scaleHi, 1.2f + 1e-6f);
    EXPECT_NEAR(H::RuneRingRotationDegrees(360.f / 5.5f), 360.f, 1e-3f);  // one turn in about 65.5 s

    // Animating moves the images; an image destroyed from outside is skipped.
    vfx->Animate(3.f);
    // Computes the pose again for the same clock, so the check fails if Animate applies anything
    // other than what the pose function returns.
    const CampPose ember = H::RisingPose(vfx->Rising()[20], 3.f);
    EXPECT_EQ(vfx->Rising()[20].Rt->anchorMin(), ember.Anchor);
    EXPECT_FLOAT_EQ(vfx->Rising()[20].Img->color.a, ember.Color.a);
    EXPECT_NEAR(vfx->RuneRingImage()->color.a, H::RuneRingAlpha(3.f), 1e-6f);
    engine::Destroy(vfx->Stars()[0].Rt->GetGameObject());
    engine::ResetEngineForTests();  // ends the frame: the destroyed image is gone
}

TEST(HomeCampSpritesTest, ProceduralSpritesAndTheirAlpha) {
    auto spark = H::GetOrCreateStarSparkSprite();
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->name, "HomeVfx_StarSparkSprite");
    EXPECT_EQ(spark->Size(), engine::Vec2(48.f, 48.f));
    EXPECT_EQ(H::GetOrCreateStarSparkSprite(), spark);  // kept for the process
    auto ring = H::GetOrCreateOctagramRingSprite();
    EXPECT_EQ(ring->Size(), engine::Vec2(256.f, 256.f));
    // The flag chooses which of the two pixel functions a row tests; c and r are the column and
    // row inside that sprite.
    struct Case { bool ringSprite; int c, r; float lo, hi; };
    // The spark is 48 wide, so (23, 23) is beside its centre and nearly opaque, while (12, 23)
    // lies on an arm and is faint. The ring is 256 wide and empty in the middle and in the corner;
    // (245, 128) is 117.5 from the centre, on its bright outer band.
    const Case cases[] = {{false, 23, 23, 0.9f, 1.f},  {false, 0, 0, 0.f, 0.f},   {false, 12, 23, 0.1f, 0.5f},
                          {true, 127, 127, 0.f, 0.f},   {true, 0, 0, 0.f, 0.f},    {true, 245, 128, 0.9f, 1.f},
                          {true, 127, 27, 0.5f, 1.f}};
    for (const Case& c : cases) {
        const float v = c.ringSprite ? H::OctagramRingValue(c.c, c.r) : H::StarSparkValue(c.c, c.r);
        EXPECT_GE(v, c.lo) << c.ringSprite << " " << c.c << "," << c.r;
        EXPECT_LE(v, c.hi) << c.ringSprite << " " << c.c << "," << c.r;
    }
}

}  // namespace
}  // namespace gv
