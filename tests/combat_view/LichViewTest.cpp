/*
 * Checks how a lich view turns its tier, the simulation's cast frame and animation ticks into
 * size, clip frame, rim light and movement. Plain tests pin the static rules, and the fixture then
 * binds made-up clips and plays a driver that sends frames and transforms between ticks. Sprites
 * must be in the registry before ConfigureLich, because that call picks large clips, a 2x2 sheet
 * or nothing. Cast progress, the follow-through countdown, the summon pop and spell power are
 * state in the view that later calls read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CombatViewTestSupport.h"
#include "combat_view/ContactShadowBinder.h"
#include "combat_view/LichView.h"
#include "data/MonsterAnimCalibrationSO.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv::test {
namespace {

using D = AnimDirectionType;

TEST(LichViewRules, TierTable) {
    struct Case {
        LichTier tier;
        float size, scale, boost, rim;
        const char* key;
    };
    // Sizes are 64.5 times the scale, so 64.5 * 1.35 = 87.075 and 64.5 * 1.65 = 106.425. A value
    // outside the enum gets the Normal row instead of failing.
    const Case cases[] = {{LichTier::Normal, 64.5f, 1.f, 1.55f, 0.42f, "t1"},
                          {LichTier::Medium, 87.075f, 1.35f, 1.62f, 0.52f, "t2"},
                          {LichTier::Boss, 106.425f, 1.65f, 1.28f, 0.65f, "t3"},
                          {static_cast<LichTier>(7), 64.5f, 1.f, 1.55f, 0.42f, "t1"}};
    for (const auto& c : cases) {
        EXPECT_NEAR(LichView::TierSizePx(c.tier), c.size, 1e-4f);
        EXPECT_FLOAT_EQ(LichView::GetTierVisualScale(c.tier), c.scale);
        EXPECT_FLOAT_EQ(LichView::GetHdMultiFrameCanvasBoost(c.tier), c.boost);
        EXPECT_FLOAT_EQ(LichView::TierRimStrength(c.tier), c.rim);
        EXPECT_STREQ(LichView::TierKeyPart(c.tier), c.key);
    }
}

TEST(LichViewRules, CastAndFollowThroughFrames) {
    struct Case {
        int frames, sim;
        bool casting;
        int followThrough, frame;
    };
    // With twelve frames the cast uses 0 to 9 and leaves 10 and 11 for the follow-through:
    // countdown values 10 to 6 show the first, 5 to 1 the second. Simulation frame 40 is held at
    // 9. Sixteen frames map one to one, six give 8 * 6 / 16 = 3, and an empty clip gives 0.
    const Case cases[] = {
        {12, 15, true, 0, 9},  {12, 0, true, 0, 0},   {12, 11, true, 0, 6},  {12, 40, true, 0, 9},
        {12, 0, false, 10, 10}, {12, 0, false, 6, 10}, {12, 0, false, 5, 11}, {12, 0, false, 1, 11},
        {16, 7, true, 0, 7},   {16, 15, true, 0, 15}, {16, 0, false, 8, 14}, {16, 0, false, 2, 15},
        {6, 8, true, 0, 3},    {6, 15, true, 0, 5},   {8, 15, true, 0, 5},   {0, 5, true, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LichView::CastFrame(c.frames, c.sim, c.casting, c.followThrough), c.frame)
            << c.frames << " f" << c.sim << " ft" << c.followThrough;
}

TEST(LichViewRules, PopPosesAndWand) {
    EXPECT_FLOAT_EQ(LichView::PopScale(10), 0.72f);
    // The argument is ticks left of ten. The scale climbs from 0.72 to 1.08 at 65% of the pop,
    // then settles to 1: with 3 left, 70% is done, so 1.08 - 0.08 * 0.05 / 0.35 = 1.0686.
    EXPECT_NEAR(LichView::PopScale(3), 1.0686f, 1e-4f);
    EXPECT_NEAR(LichView::PopScale(4), 0.72f + 0.36f * (0.6f / 0.65f), 1e-4f);
    EXPECT_FLOAT_EQ(LichView::PopScale(0), 1.f);
    EXPECT_EQ(LichView::Pose2x2(D::Front, 9, 4), 3);
    EXPECT_EQ(LichView::Pose2x2(D::Front, 8, 4), 0);
    // The attack pose is cell 3, which a sheet of three cells does not have, so the back-facing
    // cell 2 stays even at frame 9.
    EXPECT_EQ(LichView::Pose2x2(D::Back, 9, 3), 2);
    EXPECT_EQ(LichView::Pose2x2(D::Right, 0, 1), 0);
    const engine::Vec2 left = LichView::WandTipOffset(D::Left, 100.f, 100.f);
    EXPECT_FLOAT_EQ(left.x, -40.f);
    EXPECT_FLOAT_EQ(left.y, 3.f);
    const engine::Vec2 back = LichView::WandTipOffset(D::Back, 100.f, 100.f);
    EXPECT_FLOAT_EQ(back.x, 24.f);
    EXPECT_FLOAT_EQ(back.y, 16.f);
}

class LichViewTest : public CombatViewTest {
protected:
    void SetUp() override {
        CombatViewTest::SetUp();
        // The table boosts, not the shipped corrections.
        MonsterAnimCalibrationSO::SetRuntimeOverride(std::make_shared<MonsterAnimCalibrationSO>());
        view = Make<LichView>(catalog.lichPrefab);
        ASSERT_NE(view, nullptr);
    }
    // The clips are registered before ConfigureLich looks them up. The 30 by 30 size passed there
    // is a decoy, since the tier sets the real size.
    void Bind(LichTier tier, int idleFrames, int castFrames) {
        const std::string k = LichView::TierKeyPart(tier);
        AddEntry(registry, "familiar_" + k + "_anim_idle", idleFrames);
        AddEntry(registry, "familiar_" + k + "_anim_hit", castFrames);
        view->ConfigureLich(&registry, tier, 240.f, 300.f, 30.f, 30.f);
    }
    void TearDown() override {
        // The override is set through a static call and would outlive this test, so it is cleared
        // before the base fixture is torn down.
        MonsterAnimCalibrationSO::SetRuntimeOverride(nullptr);
        CombatViewTest::TearDown();
    }
    int Frame() const { return view->sheetAnimator->CurrentFrameIndex(); }
    LichView* view = nullptr;
};

TEST_F(LichViewTest, TheTierDecidesTheSize) {
    Bind(LichTier::Boss, 6, 12);
    EXPECT_TRUE(view->IsUsingHdMultiFrame());
    EXPECT_NEAR(view->logicalWidth, 106.425f, 1e-4f);
    // A clearly wrong 20 by 500 must leave the tier's size alone.
    view->SetWorldTransform(100.f, 100.f, 20.f, 500.f, 0.f, false, false);
    EXPECT_NEAR(view->logicalHeight, 106.425f, 1e-4f);
    EXPECT_FLOAT_EQ(view->GetEffectiveSpriteCanvasBoost(), 1.28f);
    EXPECT_FLOAT_EQ(view->RimBaseStrength(), 0.65f);
    EXPECT_EQ(view->RimColor(), LichView::FamiliarRimColor);
}

TEST_F(LichViewTest, LongCastFollowsThroughOnTheLastTwoFrames) {
    Bind(LichTier::Normal, 6, 12);
    for (int f = 0; f <= 15; ++f) view->SetAnimationFrame(f, true);
    EXPECT_EQ(Frame(), 9);
    EXPECT_TRUE(view->ManualMainFrameDriven);
    EXPECT_FLOAT_EQ(view->GetEffectiveSpriteCanvasBoost(), 1.55f);
    // Casting ends after frame 15 was reached, which starts the follow-through; its first frame
    // shows at once, before a tick has passed.
    view->SetAnimationFrame(0, false);
    std::vector<int> shown{Frame()};
    // Each round steps and then repeats the idle frame as the driver would, and that repeat must
    // neither restart nor cut short the countdown. Ten samples cover 10 down to 1 ticks left, five
    // on each frame, and the tick after them returns to idle.
    for (int t = 0; t < 9; ++t) {
        view->StepAnimationTick();
        view->SetAnimationFrame(0, false);
        shown.push_back(Frame());
    }
    EXPECT_EQ(shown, (std::vector<int>{10, 10, 10, 10, 10, 11, 11, 11, 11, 11}));
    EXPECT_TRUE(view->IsShowingHitClip());
    view->StepAnimationTick();
    EXPECT_FALSE(view->IsAttacking());
    EXPECT_FALSE(view->ManualMainFrameDriven);
    EXPECT_TRUE(view->sheetAnimator->IsPlaying());  // the idle loop again
}

TEST_F(LichViewTest, ShortCastsAndShortClipsReturnStraightToIdle) {
    Bind(LichTier::Medium, 6, 12);
    // This cast stops at frame 11, too early to earn a follow-through, although its clip has the
    // frames for one.
    for (int f = 0; f <= 11; ++f) view->SetAnimationFrame(f, true);
    view->SetAnimationFrame(0, false);
    EXPECT_FALSE(view->IsAttacking());
    EXPECT_EQ(view->FollowThroughTicksLeft(), 0);

    auto* other = Make<LichView>(catalog.lichPrefab);
    SpriteRegistrySO reg;
    // The lich_ names work as well as the familiar_ names that Bind uses. Six frames leave none
    // over for a follow-through, so even a cast that reaches 15 ends at once.
    AddEntry(reg, "lich_t1_anim_idle", 6);
    AddEntry(reg, "lich_t1_anim_hit", 6);
    other->ConfigureLich(&reg, LichTier::Normal, 0.f, 0.f, 1.f, 1.f);
    ASSERT_TRUE(other->IsUsingHdMultiFrame());
    other->SetAnimationFrame(8, true);
    EXPECT_EQ(other->sheetAnimator->CurrentFrameIndex(), 3);
    for (int f = 9; f <= 15; ++f) other->SetAnimationFrame(f, true);
    other->SetAnimationFrame(0, false);
    EXPECT_FALSE(other->IsAttacking());
}

TEST_F(LichViewTest, SummonPopPowerRimAndLevitation) {
    Bind(LichTier::Normal, 6, 12);
    // The driver's first transform shows the pop at its smallest.
    view->SetWorldTransform(240.f, 300.f, 0.f, 0.f, 0.f, false, false);
    EXPECT_FLOAT_EQ(view->VisualScalePulse(), 0.72f);
    // Seven of the ten pop ticks leave three, the case worked out for PopScale above.
    for (int t = 0; t < 7; ++t) view->StepAnimationTick();
    EXPECT_NEAR(view->VisualScalePulse(), 1.0686f, 1e-4f);
    for (int t = 0; t < 3; ++t) view->StepAnimationTick();
    EXPECT_FLOAT_EQ(view->VisualScalePulse(), 1.f);

    view->SetSpellPower(1.f);
    EXPECT_EQ(view->RimColor(), LichView::PoweredRimColor);
    EXPECT_FLOAT_EQ(view->RimBaseStrength(), 0.95f);
    const float phase = view->BobPhase();
    view->StepAnimationTick();
    EXPECT_NEAR(view->BobPhase() - phase, 0.165f, 1e-5f);
    EXPECT_NEAR(view->VisualScalePulse(), 1.06f, 1e-5f);
    // A trace of power as small as 0.005 counts as none, so colour and strength drop back to the
    // tier's own.
    view->SetSpellPower(0.005f);
    EXPECT_EQ(view->RimColor(), LichView::FamiliarRimColor);
    EXPECT_FLOAT_EQ(view->RimBaseStrength(), 0.42f);

    // The body floats by a quarter of the bob with large clips; the wand tip follows it.
    const float s = std::sin(view->BobPhase());
    const engine::Vec2 off = view->VisualOffset();
    EXPECT_NEAR(off.y, 5.2f * s * 0.25f, 1e-4f);
    EXPECT_NEAR(view->mainRenderer->GetTransform()->LocalPosition().y, off.y, 1e-4f);
    view->SetDirection(D::Right, false);
    const engine::Vec2 tip = view->GetWandTipWorldPos();
    // The tip is the body's x plus its sway plus 0.4 of the 64.5 width, 25.8 to the right; leaving
    // out the sway would detach it from the drawn wand.
    EXPECT_NEAR(tip.x, 240.f + off.x + 0.4f * 64.5f, 1e-3f);
    ASSERT_NE(view->ContactShadow(), nullptr);
    EXPECT_NEAR(view->ContactShadow()->HeightBobFactor(), (0.5f + 0.5f * s) * 0.5f, 1e-4f);
}

TEST_F(LichViewTest, FacingLeftMirrorsAndACastFlourishPulsesTheRim) {
    Bind(LichTier::Normal, 6, 12);
    view->SetDirection(D::Left, false);
    EXPECT_TRUE(view->mainRenderer->flipX);
    view->SetWorldTransform(10.f, 10.f, 1.f, 1.f, 0.f, false, false);
    // A transform update must not undo the mirroring that SetDirection chose.
    EXPECT_TRUE(view->mainRenderer->flipX);
    view->TriggerCastFlourish();
    EXPECT_EQ(view->RimColor(), engine::Color(0.55f, 0.94f, 1.f, 1.f));
}

TEST_F(LichViewTest, SheetsAndMissingArt) {
    // No art at all: nothing binds and nothing fails.
    view->ConfigureLich(&registry, LichTier::Normal, 10.f, 10.f, 1.f, 1.f);
    EXPECT_FALSE(view->IsUsingHdMultiFrame());
    EXPECT_FALSE(view->IsUsingHd2x2Sheet());
    // Neither call has a clip to work on here; both have to return quietly.
    view->SetAnimationFrame(5, true);
    view->StepAnimationTick();
    // A 2x2 sheet under the generic name: the attack pose from frame 9.
    AddEntry(registry, "lich", 4);
    view->ConfigureLich(&registry, LichTier::Boss, 10.f, 10.f, 1.f, 1.f);
    ASSERT_TRUE(view->IsUsingHd2x2Sheet());
    view->SetDirection(D::Back, false);
    EXPECT_EQ(view->sheetAnimator->CurrentFrameIndex(), 2);
    // The attack cell replaces the facing cell, so 2 becomes 3 although the lich still faces back.
    view->SetAnimationFrame(9, true);
    EXPECT_EQ(view->sheetAnimator->CurrentFrameIndex(), 3);
    view->ResetForPool();
    EXPECT_FALSE(view->IsUsingHd2x2Sheet());
    EXPECT_FLOAT_EQ(view->SpellPower(), 0.f);
    EXPECT_FLOAT_EQ(view->VisualScalePulse(), 1.f);
}

}  // namespace
}  // namespace gv::test
