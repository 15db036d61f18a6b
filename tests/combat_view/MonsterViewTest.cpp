/*
 * Checks the monster view on two levels: the pure functions of MonsterViewRules through tables of
 * inputs and expected results, then a live MonsterView built from catalog prefabs. The rule tests
 * need no fixture and fix the numbers for boosts, frame choice, juice, body placement and crown
 * size. The fixture tests put sprite entries into a registry, bind a key, set an animation state,
 * step ticks where needed, and read back clips, renderer flags and transforms. Several of them
 * expect the same figures as the rule tests, so a changed constant usually has to be changed in
 * both halves. The fixture also shares a calibration object and a captured log with its tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CombatViewTestSupport.h"
#include "combat_view/ContactShadowBinder.h"
#include "combat_view/MonsterView.h"
#include "data/MonsterAnimCalibrationSO.h"
#include "engine/platform/EngineLog.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv::test {
namespace {

using D = AnimDirectionType;
using A = MonsterArchetype;

// ------------------------------------------------------------------------------------------------
// Pure rules

TEST(MonsterViewRules, CanvasBoostsByKeyAndCalibration) {
    struct Case {
        const char* key;
        float walk, hit;
    };
    // Of the keys listed, only the fly ones enlarge the walk canvas; the others that appear in the
    // table enlarge the attack alone. A key the table does not know, such as goblin_x, gets 1 for
    // both, so its art is drawn at its plain size.
    const Case cases[] = {{"fly_v", 1.42f, 1.42f},   {"fly_a", 1.45f, 1.45f},  {"fly_h", 1.4f, 1.4f},
                          {"simple_v", 1.f, 1.64f},  {"orc_h", 1.f, 1.15f},    {"heavy_v", 1.f, 1.79f},
                          {"heavy_a", 1.f, 1.74f},   {"heavy_h", 1.f, 1.62f},  {"mage_v", 1.f, 1.52f},
                          {"mage_a", 1.f, 1.98f},    {"mage_h", 1.f, 1.82f},   {"scorpion_a", 1.f, 1.72f},
                          {"goblin_x", 1.f, 1.f},    {"", 1.f, 1.f}};
    for (const auto& c : cases) {
        const auto b = MonsterViewRules::CanvasBoostsForKey(c.key, nullptr);
        EXPECT_FLOAT_EQ(b.walk, c.walk) << c.key;
        EXPECT_FLOAT_EQ(b.hit, c.hit) << c.key;
    }
    // A calibration entry overrides the table value by value. The walk boost 1.2 replaces the 1 of
    // heavy_v, while the attack boost of 0 is ignored and 1.79 remains.
    MonsterAnimCalibrationEntry cal;
    cal.walkCanvasBoost = 1.2f;
    cal.hitCanvasBoost = 0.f;  // not positive: the table stays
    auto b = MonsterViewRules::CanvasBoostsForKey("heavy_v", &cal);
    EXPECT_FLOAT_EQ(b.walk, 1.2f);
    EXPECT_FLOAT_EQ(b.hit, 1.79f);
    // Disabling the entry drops all of its influence: the walk boost returns from 1.2 to the
    // table's 1 although the field still holds 1.2.
    cal.enabled = false;
    b = MonsterViewRules::CanvasBoostsForKey("heavy_v", &cal);
    EXPECT_FLOAT_EQ(b.walk, 1.f);
}

// The expected ticks are slow times base, rounded, then kept from falling below the base or below
// 1. So 1.375 * 4 = 5.5 gives 6, but 1.125 * 4 = 4.5 gives 4, because ties go to the even number.
// A factor of 0.5 on 4 ticks stays at 4 instead of 2, and a base of 0 still yields 1.
TEST(MonsterViewRules, FrameTicksUnderSlowsRoundHalfToEvenAndNeverSpeedUp) {
    struct Case {
        float slow;
        int base, ticks;
    };
    const Case cases[] = {{1.375f, 4, 6}, {1.125f, 4, 4}, {0.5f, 4, 4}, {1.f, 5, 5},
                          {1.5f, 5, 8},   {1.3f, 5, 6},   {1.f, 0, 1},  {2.f, 3, 6}};
    for (const auto& c : cases) EXPECT_EQ(MonsterViewRules::FrameTicks(c.slow, c.base), c.ticks) << c.slow;
}

// An attack index runs over 16 steps and is scaled to the clip's length, rounding down: index 8 of
// a 12-frame clip is 8 * 12 / 16 = 6, and index 15 is 11.25, so 11. Index 20 is held at the last
// frame and -1 at the first. With 0 frames there is nothing to scale by, and the index comes back
// unchanged.
TEST(MonsterViewRules, AttackFramesFollowTheSixteenFrameSimulation) {
    struct Case {
        int index, frames, frame;
    };
    const Case cases[] = {{8, 12, 6}, {15, 12, 11}, {0, 12, 0}, {20, 12, 11}, {7, 16, 7},
                          {15, 16, 15}, {8, 6, 3},  {3, 0, 3},  {-1, 12, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MonsterViewRules::AttackFrameForSimIndex(c.index, c.frames), c.frame) << c.index << "/" << c.frames;
}

// On a four-pose sheet, pose 0 is front, 1 either side, 2 back and 3 the strike. While attacking,
// the facing pose holds through index 5 and the strike starts at 6; a negative index also shows
// the strike.
TEST(MonsterViewRules, TwoByTwoPoses) {
    struct Case {
        D dir;
        bool attacking;
        int index, poses, pose;
    };
    // Shorter sheets fall back when a pose is absent. With three poses there is no strike, so an
    // attack keeps the facing pose: front gives 0 and back gives 2. With two poses back becomes 0,
    // and with one pose left does too.
    const Case cases[] = {
        {D::Front, false, -1, 4, 0}, {D::Left, false, -1, 4, 1}, {D::Right, false, 0, 4, 1},
        {D::Back, false, 0, 4, 2},   {D::Front, true, 5, 4, 0},  {D::Right, true, 5, 4, 1},
        {D::Front, true, 6, 4, 3},   {D::Back, true, -1, 4, 3},  {D::Front, true, 6, 3, 0},
        {D::Back, false, 0, 2, 0},   {D::Left, false, 0, 1, 0},  {D::Back, true, 9, 3, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonsterViewRules::Pose2x2(c.dir, c.attacking, c.index, c.poses), c.pose)
            << static_cast<int>(c.dir) << " " << c.attacking << " " << c.index << " " << c.poses;
}

// The flag slows the phase. The Heavy value of 0.066 is 0.55 of the 0.12 that
// JuiceMovesTheBodyAndTheShadow measures for one step of an attacking Heavy.
TEST(MonsterViewRules, PhaseSpeeds) {
    EXPECT_FLOAT_EQ(MonsterViewRules::JuicePhaseSpeed(A::Heavy, true), 0.066f);
    EXPECT_FLOAT_EQ(MonsterViewRules::JuicePhaseSpeed(A::Fly, false), 0.2f);
    EXPECT_FLOAT_EQ(MonsterViewRules::JuicePhaseSpeed(A::Whisp, false), 0.17f);
    EXPECT_FLOAT_EQ(MonsterViewRules::JuicePhaseSpeed(A::Simple, true), 0.0935f);
}

// Each expected row lists offset x, offset y, tilt, scale and shadow height. At index 9 the body
// is drawn back against its facing, at 15 it is fully thrust forward, and 16 gives the same result
// as 15, so the index is capped there.
TEST(MonsterViewRules, AttackLungePullsBackThenStrikes) {
    struct Case {
        A arch;
        bool large;
        float calScale;
        D facing;
        int index;
        MonsterJuice j;
    };
    // For a Simple facing front at index 15, y is 3.5 of lift minus 0.85 * 6.5 of thrust, which is
    // -2.025. Facing back flips the thrust, so the last row is (3.5 + 5.525) * 0.5 = 4.5125. The
    // sideways thrust is not cut by 0.85: a Heavy facing right moves the full 8.5.
    const Case cases[] = {
        {A::Simple, false, -1.f, D::Front, 0, {0.f, 0.f, 0.f, 1.f, 0.f}},
        {A::Simple, false, -1.f, D::Front, 9, {0.f, 5.425f, 8.f, 1.f, 0.f}},
        {A::Simple, false, -1.f, D::Front, 15, {0.f, -2.025f, -9.f, 1.065f, 0.45f}},
        {A::Simple, false, -1.f, D::Front, 16, {0.f, -2.025f, -9.f, 1.065f, 0.45f}},
        // Facing left: pulled back to the right, tilts mirrored.
        {A::Simple, false, -1.f, D::Left, 9, {3.575f, 2.5f, -8.f, 1.f, 0.f}},
        {A::Heavy, false, -1.f, D::Right, 15, {8.5f, 3.5f, -9.f, 1.065f, 0.45f}},
        // Large clips: the calibration's strength, 0.25 when unset, nothing at 0.
        {A::Simple, true, 0.f, D::Front, 15, {0.f, 0.f, 0.f, 1.f, 0.f}},
        {A::Heavy, true, -1.f, D::Right, 15, {2.125f, 0.875f, -2.25f, 1.01625f, 0.1125f}},
        {A::Simple, true, 0.5f, D::Back, 15, {0.f, 4.5125f, -4.5f, 1.0325f, 0.225f}},
    };
    for (const auto& c : cases) {
        MonsterJuiceInput in;
        in.archetype = c.arch;
        in.large = c.large;
        // -1 means that no strength was calibrated. It leaves small art at full strength but large
        // clips at 0.25, as in 8.5 * 0.25 = 2.125. A 0 is a real setting and removes the lunge.
        in.attackJuiceScale = c.calScale;
        in.facing = c.facing;
        in.attacking = true;
        in.simIndex = c.index;
        in.phase = 1.3f;  // the lunge ignores the phase
        const MonsterJuice j = MonsterViewRules::ComputeJuice(in);
        const std::string what = std::to_string(static_cast<int>(c.arch)) + " i" + std::to_string(c.index);
        EXPECT_NEAR(j.offsetX, c.j.offsetX, 1e-4f) << what;
        EXPECT_NEAR(j.offsetY, c.j.offsetY, 1e-4f) << what;
        EXPECT_NEAR(j.tiltDeg, c.j.tiltDeg, 1e-4f) << what;
        // Scale and shadow height get a tighter tolerance than the offsets, since their whole
        // range of change is far below one unit: 1.065 against 1 at most.
        EXPECT_NEAR(j.scale, c.j.scale, 1e-5f) << what;
        EXPECT_NEAR(j.shadowHeight, c.j.shadowHeight, 1e-5f) << what;
    }
}

TEST(MonsterViewRules, IdleJuiceByArchetype) {
    // One arbitrary phase serves every case. The expected values repeat the formulas at this
    // phase, so a changed frequency or amplitude shows up as a mismatch.
    const float p = 0.7f;
    // The defaults describe a monster that is not attacking, with -1 as its simulation index; each
    // call below names only what differs from that.
    auto juice = [p](A arch, bool large, D facing, bool whisp = false, bool attacking = false, int index = -1) {
        MonsterJuiceInput in;
        in.archetype = arch;
        in.large = large;
        in.facing = facing;
        in.whisp = whisp;
        in.attacking = attacking;
        in.simIndex = index;
        in.phase = p;
        return MonsterViewRules::ComputeJuice(in);
    };
    // Whisp.
    auto j = juice(A::Whisp, false, D::Front, true);
    EXPECT_NEAR(j.offsetX, 2.5f * std::cos(0.55f * p), 1e-5f);
    EXPECT_NEAR(j.offsetY, 4.5f * std::sin(0.9f * p), 1e-5f);
    EXPECT_NEAR(j.scale, 1.f + 0.03f * std::sin(0.9f * p), 1e-5f);
    EXPECT_NEAR(j.shadowHeight, 0.5f + 0.5f * std::sin(0.9f * p), 1e-5f);
    // Mage, large clips quarter the motion; an attack adds the cast bob.
    const float a = std::sin(0.65f * p);
    j = juice(A::Mage, true, D::Front);
    EXPECT_NEAR(j.offsetY, 5.f * a * 0.25f, 1e-5f);
    EXPECT_NEAR(j.tiltDeg, 2.5f * std::cos(0.45f * p) * 0.25f, 1e-5f);
    // The shadow does not follow the quartering of the motion: for a large Mage it is scaled by
    // 0.5, while offset and tilt are scaled by 0.25.
    EXPECT_NEAR(j.shadowHeight, 0.5f * 0.7f * (0.5f + 0.5f * a), 1e-5f);
    j = juice(A::Mage, false, D::Front, false, true, 7);
    // The cast bob is half a sine wave over indices 0 to 15, so it starts and ends at zero and is
    // near its peak at 7. It is added to the idle sway and does not replace it.
    const float o = std::sin(7.f / 15.f * 3.14159265f);
    EXPECT_NEAR(j.offsetY, 5.f * a + 6.5f * o, 1e-4f);
    EXPECT_NEAR(j.scale, 1.f + 0.06f * o, 1e-5f);
    // Fly leans into its heading.
    const float s = std::sin(0.95f * p);
    const float c = std::cos(0.95f * p);
    j = juice(A::Fly, false, D::Left);
    // The lean is a constant 6 degrees on top of the sway, positive to the left and negative to
    // the right. On large clips the sum is quartered, lean included.
    EXPECT_NEAR(j.tiltDeg, 3.5f * c + 6.f, 1e-4f);
    EXPECT_NEAR(j.offsetY, 7.5f * s, 1e-4f);
    EXPECT_NEAR(j.scale, 1.f + 0.025f * std::abs(s), 1e-5f);
    j = juice(A::Fly, true, D::Right);
    EXPECT_NEAR(j.tiltDeg, (3.5f * c - 6.f) * 0.25f, 1e-4f);
    EXPECT_NEAR(j.shadowHeight, 0.5f * (0.5f + 0.5f * s), 1e-5f);
    // Walkers hop; a Heavy one less; large clips damp it to 0.15.
    const float w = std::sin(p);
    j = juice(A::Heavy, false, D::Front);
    // The absolute value gives two hops per full phase turn, and the body never dips below its
    // resting height; the tilt keeps the sign and so rocks from side to side.
    EXPECT_NEAR(j.offsetY, std::abs(w) * 3.5f, 1e-5f);
    EXPECT_NEAR(j.tiltDeg, w * 3.5f, 1e-5f);
    j = juice(A::Simple, true, D::Front);
    EXPECT_NEAR(j.offsetY, std::abs(w) * 5.5f * 0.15f, 1e-5f);
    EXPECT_NEAR(j.scale, 1.f + 0.03f * std::abs(w) * 0.15f, 1e-6f);
    EXPECT_NEAR(j.shadowHeight, 0.65f * std::abs(w) * 0.15f, 1e-6f);
}

// The input is reused from step to step, so each block inherits the fields set before it. A block
// moved or inserted in between changes what the later ones check.
TEST(MonsterViewRules, BodyPlacementKeepsFeetOnTheGround) {
    MonsterBodyPlacementInput in;
    in.large = true;
    in.logicalWidth = 40.f;
    in.logicalHeight = 100.f;
    // A flyer's enlarged canvas is not lifted.
    in.archetype = A::Fly;
    in.boosts = {1.42f, 1.42f};
    auto p = MonsterViewRules::ComputeBodyPlacement(in);
    EXPECT_FLOAT_EQ(p.boost, 1.42f);
    EXPECT_FLOAT_EQ(p.localY, 0.f);
    // A Heavy attacking with 1.79 is lifted by 0.3634 of its height.
    in.archetype = A::Heavy;
    // The canvas grows around its centre, so the feet would sink by part of the added height. The
    // lift makes up for that: (1.79 - 1) * 0.46 * 100 = 36.34.
    in.boosts = {1.f, 1.79f};
    in.attacking = true;
    p = MonsterViewRules::ComputeBodyPlacement(in);
    EXPECT_NEAR(p.localY, 36.34f, 1e-3f);
    // Calibration anchors: attack anchor both ways, mirrored x; walk anchor only sideways.
    MonsterAnimCalibrationEntry cal;
    // With a calibration, its foot anchor of 0.3 takes the place of 0.46. The lift is 0.79 * 0.3 *
    // 100 = 23.7, and the attack anchor adds 1.79 * -0.05 * 100 = -8.95, giving 14.75.
    cal.hitAnchorOffsetX = 0.1f;
    cal.hitAnchorOffsetY = -0.05f;
    cal.hitFootAnchorY = 0.3f;
    cal.walkAnchorOffsetX = 0.2f;
    in.calibration = &cal;
    // Mirrored art must shift the other way, or the correction would push the body off its spot: x
    // is -1.79 * 0.1 * 40 = -7.16.
    in.mirrored = true;
    p = MonsterViewRules::ComputeBodyPlacement(in);
    EXPECT_NEAR(p.localX, -1.79f * 0.1f * 40.f, 1e-4f);
    EXPECT_NEAR(p.localY, 1.79f * -0.05f * 100.f + 0.79f * 0.3f * 100.f, 1e-3f);
    in.attacking = false;
    in.mirrored = false;
    in.facing = D::Front;
    p = MonsterViewRules::ComputeBodyPlacement(in);
    EXPECT_FLOAT_EQ(p.localX, 0.f);
    // The walk anchor is skipped for the front view and used for the side view, where it gives 0.2
    // * 40 = 8 at a walk boost of 1.
    in.facing = D::Right;
    p = MonsterViewRules::ComputeBodyPlacement(in);
    EXPECT_NEAR(p.localX, 0.2f * 40.f, 1e-4f);
    // Without large clips: no boost, no anchor.
    in.large = false;
    p = MonsterViewRules::ComputeBodyPlacement(in);
    EXPECT_FLOAT_EQ(p.boost, 1.f);
    EXPECT_FLOAT_EQ(p.localX, 0.f);
}

TEST(MonsterViewRules, CrownSizeAndProceduralCrownPixels) {
    // The side is a share of the body width, 0.38 for Aura1 and 0.44 for Aura2, held between 20
    // and 44. A width of 40 would give 15.2 and is raised to 20; 200 would give 76 and is cut to
    // 44.
    EXPECT_FLOAT_EQ(MonsterViewRules::CrownSide(40.f, BossAuraTier::Aura1), 20.f);
    EXPECT_FLOAT_EQ(MonsterViewRules::CrownSide(200.f, BossAuraTier::Aura1), 44.f);
    EXPECT_FLOAT_EQ(MonsterViewRules::CrownSide(60.f, BossAuraTier::Aura2), 26.4f);
    EXPECT_FLOAT_EQ(MonsterViewRules::CrownSide(60.f, BossAuraTier::Aura1), 22.8f);

    const Color32 brightGold{255, 212, 71, 255};
    // Rows count upward from the bottom of the image, so row 14 is the lower outline and row 63 is
    // above the tip. The last argument picks the variant, which here changes the colour at row 23.
    EXPECT_EQ(MonsterView::ProceduralCrownPixel(32, 40, false), brightGold);
    EXPECT_EQ(MonsterView::ProceduralCrownPixel(32, 23, false), (Color32{255, 110, 48, 255}));
    EXPECT_EQ(MonsterView::ProceduralCrownPixel(32, 23, true), (Color32{192, 132, 252, 255}));
    EXPECT_EQ(MonsterView::ProceduralCrownPixel(32, 18, true), (Color32{214, 148, 32, 255}));  // dark gold low
    EXPECT_EQ(MonsterView::ProceduralCrownPixel(32, 14, true), (Color32{30, 20, 38, 255}));    // bottom outline
    EXPECT_EQ(MonsterView::ProceduralCrownPixel(32, 63, false), (Color32{}));                  // above the point
    // The lowest 13 rows must be fully transparent in both variants. The row number's parity
    // alternates between them, so each variant is checked on about half of those rows.
    for (int r = 0; r <= 12; ++r)
        for (int c = 0; c < 64; ++c) ASSERT_EQ(MonsterView::ProceduralCrownPixel(c, r, r % 2 == 0).a, 0) << c << "," << r;
    // The sprite is the pixels as written, made once.
    const auto& sprite = MonsterView::GetOrCreateProceduralCrownSprite(false);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture()->Width(), 64);
    EXPECT_EQ(sprite->texture()->Name(), "ProceduralEliteCrownA1_64");
    // A second call must return the same sprite object. The elite test relies on this when it
    // compares sprites by pointer.
    EXPECT_EQ(sprite.get(), MonsterView::GetOrCreateProceduralCrownSprite(false).get());
    // Reading back the pixel checked above shows that rows are not flipped on the way into the
    // texture: green is again 212 of 255.
    const engine::Color px = sprite->texture()->GetPixel(32, 40);
    EXPECT_NEAR(px.g, 212.f / 255.f, 1e-3f);
}

// The edge lies 0.38 of the height away for front and back, and 0.44 of the width away for the
// sides. With a size of 50 by 100 this is 38 and 22, and y grows upward, so front is negative.
TEST(MonsterViewRules, MeleeEdgeByFacing) {
    struct Case {
        D dir;
        float x, y;
    };
    const Case cases[] = {{D::Front, 0.f, -38.f}, {D::Back, 0.f, 38.f}, {D::Left, -22.f, 0.f}, {D::Right, 22.f, 0.f}};
    for (const auto& c : cases) {
        const auto e = MonsterViewRules::MeleeEdgeOffset(c.dir, 50.f, 100.f);
        EXPECT_FLOAT_EQ(e.x, c.x);
        EXPECT_FLOAT_EQ(e.y, c.y);
    }
}

// ------------------------------------------------------------------------------------------------
// The view

class MonsterViewTest : public CombatViewTest {
protected:
    void SetUp() override {
        // The base fixture runs first because the catalog used below comes from it. The
        // calibration override is in place before the view is made, so no test here binds against
        // other calibration data.
        CombatViewTest::SetUp();
        MonsterAnimCalibrationSO::SetRuntimeOverride(calibration);
        view = Make<MonsterView>(catalog.monsterSimplePrefab);
        ASSERT_NE(view, nullptr);
        // The sink is installed after the view exists, so log holds only what the test body
        // causes. Tests that count lines depend on this order.
        engine::EngineLog::SetSink([this](engine::EngineLogLevel, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this, so it has to go before the fixture object is destroyed.
        engine::EngineLog::ResetSink();
        MonsterAnimCalibrationSO::SetRuntimeOverride(nullptr);
        CombatViewTest::TearDown();
    }
    void AddLargeSet(const std::string& key, const std::vector<std::pair<std::string, int>>& clips) {
        for (const auto& [suffix, frames] : clips) AddEntry(registry, key + suffix, frames);
    }
    // One move key is used for all four directions and only the front attack key is filled in,
    // which lets tests see how the other attack directions fall back. The index is rebuilt after
    // the set is added, so this must run before the bind that looks for the key.
    void AddAnimSet(const std::string& key, const std::string& move, const std::string& hit) {
        auto set = std::make_shared<MonsterAnimSetEntry>();
        set->monsterKey = key;
        set->moveFront = set->moveBack = set->moveLeft = set->moveRight = move;
        set->hitFront = hit;
        registry.monsterAnimSets.push_back(set);
        registry.RebuildIndex();
    }
    SpriteSheetAnimator* Animator() const { return view->sheetAnimator.Get(); }

    // Shared with the runtime override, so a test can add entries after SetUp. It must then
    // rebuild the index and do both before it binds.
    std::shared_ptr<MonsterAnimCalibrationSO> calibration = std::make_shared<MonsterAnimCalibrationSO>();
    MonsterView* view = nullptr;
    std::vector<std::string> log;
};

TEST_F(MonsterViewTest, RightClipsAloneServeEveryDirectionLeftMirrored) {
    AddLargeSet("orc_h", {{"_anim_mv_r", 6}, {"_anim_hit_r", 12}});
    view->BindMonsterSet(&registry, "orc_h", A::Simple);
    ASSERT_TRUE(view->IsUsingHdMultiFrame());
    const auto* walkR = view->ClipFor(D::Right, false);
    const auto* hitR = view->ClipFor(D::Right, true);
    ASSERT_NE(walkR, nullptr);
    // The comparison is by pointer: the directions must share a single clip, not equal copies.
    // Only left is mirrored, because front and back show the right-facing art as drawn.
    for (D d : {D::Front, D::Back, D::Left, D::Right}) {
        EXPECT_EQ(view->ClipFor(d, false), walkR);
        EXPECT_EQ(view->ClipFor(d, true), hitR);
        EXPECT_EQ(view->ClipMirrored(d, false), d == D::Left);
        EXPECT_EQ(view->ClipMirrored(d, true), d == D::Left);
    }
    view->SetAnimationState(D::Left, false, false, 1.f, -1);
    EXPECT_TRUE(view->mainRenderer->flipX);
    view->SetWorldTransform(100.f, 300.f, 43.f, 43.f, 0.f, false, false);
    EXPECT_TRUE(view->mainRenderer->flipX);  // the caller's flip does not undo the clip's mirror
    view->SetAnimationState(D::Right, false, false, 1.f, -1);
    EXPECT_FALSE(view->mainRenderer->flipX);
}

TEST_F(MonsterViewTest, AttackWithoutOwnClipsUsesTheWalkClipAndFrontFallsBackToRight) {
    AddLargeSet("heavy_h", {{"_anim_mv_r", 6}, {"_anim_mv_f", 6}, {"_anim_hit_f", 8}});
    view->BindMonsterSet(&registry, "heavy_h", A::Heavy);
    // No right attack clip: the front one takes its place, for back and right alike.
    EXPECT_EQ(view->ClipFor(D::Right, true), view->ClipFor(D::Front, true));
    // The size of 8 proves that the attack clip was found, since both walk clips have 6 frames.
    // For walking, back prefers the front clip even though a right one exists.
    EXPECT_EQ(view->ClipFor(D::Back, true)->size(), 8u);
    EXPECT_EQ(view->ClipFor(D::Back, false), view->ClipFor(D::Front, false));

    SpriteRegistrySO walkOnly;
    AddEntry(walkOnly, "x_anim_mv_f", 5);
    view->BindMonsterSet(&walkOnly, "x", A::Simple);
    ASSERT_TRUE(view->IsUsingHdMultiFrame());
    // With no attack clip at all, an attack shows the walk clip and does not leave the view
    // without one.
    EXPECT_EQ(view->ClipFor(D::Right, true), view->ClipFor(D::Front, false));
}

TEST_F(MonsterViewTest, FiveFrameWalkBindsLargeClipsFourFramesDoNot) {
    // Five walk frames are the least that count as large clips. With four, the view turns to the
    // entry named by the bare key, whose four frames are used as poses.
    AddEntry(registry, "a_anim_mv_f", 5);
    view->BindMonsterSet(&registry, "a", A::Simple);
    EXPECT_TRUE(view->IsUsingHdMultiFrame());
    EXPECT_FALSE(view->IsUsingHd2x2Sheet());

    AddEntry(registry, "b_anim_mv_f", 4);
    AddEntry(registry, "b", 4);
    view->BindMonsterSet(&registry, "b", A::Simple);
    EXPECT_FALSE(view->IsUsingHdMultiFrame());
    EXPECT_TRUE(view->IsUsingHd2x2Sheet());
    EXPECT_TRUE(view->ManualMainFrameDriven);
    // The sheet is posed by hand: front, then the attack pose from index 6.
    view->SetAnimationState(D::Back, false, false, 1.f, -1);
    EXPECT_EQ(Animator()->CurrentFrameIndex(), 2);
    view->SetAnimationState(D::Right, true, false, 1.f, 5);
    EXPECT_EQ(Animator()->CurrentFrameIndex(), 1);
    view->SetAnimationState(D::Left, true, false, 1.f, 6);
    EXPECT_EQ(Animator()->CurrentFrameIndex(), 3);
    EXPECT_TRUE(view->mainRenderer->flipX);
    EXPECT_FALSE(Animator()->IsPlaying());
}

TEST_F(MonsterViewTest, ActTwoMageKeyBorrowsTheActTwoArtOnlyWithoutItsOwn) {
    AddLargeSet("mage_a", {{"_anim_mv_f", 6}, {"_anim_hit_f", 12}});
    view->BindMonsterSet(&registry, "mage_v", A::Mage);
    EXPECT_TRUE(view->IsUsingHdMultiFrame());
    // Borrowing changes the clips but not the identity: the view still reports the key it was
    // bound with.
    EXPECT_EQ(view->MonsterAnimKey(), "mage_v");
    EXPECT_EQ(view->ClipFor(D::Front, true)->size(), 12u);

    // With its own animation set it keeps its own clips.
    AddEntry(registry, "mage_v_walk", 6);
    AddEntry(registry, "mage_v_cast", 9);
    AddAnimSet("mage_v", "mage_v_walk", "mage_v_cast");
    view->BindMonsterSet(&registry, "mage_v", A::Mage);
    EXPECT_FALSE(view->IsUsingHdMultiFrame());
    EXPECT_EQ(view->ClipFor(D::Left, true)->size(), 9u);  // the set's front hit key for an empty one
    EXPECT_TRUE(log.empty());
}

TEST_F(MonsterViewTest, MissingArtWarnsOnceAndBindsNothing) {
    view->BindMonsterSet(&registry, "nobody", A::Simple);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "[MonsterView] MonsterAnimSetEntry not found for key 'nobody'");
    EXPECT_FALSE(view->HasActiveClip());
    // Neither of these binds may add a warning, so the count stays at the one line from the first
    // bind. Both also leave the view without a clip.
    view->BindMonsterSet(nullptr, "orc_h", A::Simple);
    view->BindMonsterSet(&registry, "", A::Simple);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(view->HasActiveClip());
}

TEST_F(MonsterViewTest, FrameRatesAndRestartsFollowTheModel) {
    view->walkFrameTicks = 7;
    AddLargeSet("orc_h", {{"_anim_mv_f", 6}, {"_anim_mv_r", 6}, {"_anim_hit_r", 12}, {"_anim_hit_f", 16}});
    view->BindMonsterSet(&registry, "orc_h", A::Simple);
    // Large clips run at 5 ticks a frame whatever the walk rate says.
    EXPECT_EQ(view->ActiveFrameTicks(), 5);
    EXPECT_EQ(Animator()->ticksPerFrame, 5);
    // The slow factor applies to the fixed 5 ticks: 5 * 1.5 = 7.5, which rounds to 8.
    view->SetAnimationState(D::Front, false, false, 1.5f, -1);
    EXPECT_EQ(Animator()->ticksPerFrame, 8);
    // The same state again keeps the clip running.
    for (int i = 0; i < 9; ++i) view->StepAnimationTick();
    const int counter = Animator()->TickCounter();
    EXPECT_EQ(counter, 9);
    view->SetAnimationState(D::Front, false, false, 1.5f, -1);
    EXPECT_EQ(Animator()->TickCounter(), counter);
    // Attack frames come from the simulation's index.
    view->SetAnimationState(D::Right, true, false, 1.f, 8);
    EXPECT_TRUE(view->ManualMainFrameDriven);
    EXPECT_EQ(Animator()->CurrentFrameIndex(), 6);
    view->SetAnimationState(D::Right, true, false, 1.f, 15);
    EXPECT_EQ(Animator()->CurrentFrameIndex(), 11);
    view->StepAnimationTick();  // the base step leaves hand-driven frames alone
    EXPECT_EQ(Animator()->CurrentFrameIndex(), 11);
    view->SetAnimationState(D::Front, true, false, 1.f, 13);
    EXPECT_EQ(Animator()->CurrentFrameIndex(), 13);  // a 16-frame clip shows the index itself
    view->SetAnimationState(D::Front, false, false, 1.f, -1);
    EXPECT_FALSE(view->ManualMainFrameDriven);
}

TEST_F(MonsterViewTest, AnimationSetClipsRunAtTheTemplateRates) {
    view->walkFrameTicks = 4;
    view->attackFrameTicks = 3;
    AddEntry(registry, "gob_walk", 8);
    AddEntry(registry, "gob_hit", 6);
    AddAnimSet("gob", "gob_walk", "gob_hit");
    view->BindMonsterSet(&registry, "gob", A::Simple);
    EXPECT_FALSE(view->IsUsingHdMultiFrame());
    EXPECT_FALSE(view->IsUsingHd2x2Sheet());
    EXPECT_EQ(Animator()->ticksPerFrame, 4);
    // The attack uses its own template rate: 3 ticks times a slow factor of 2 is 6.
    view->SetAnimationState(D::Left, true, false, 2.f, -1);
    EXPECT_EQ(Animator()->ticksPerFrame, 6);
    EXPECT_FALSE(view->mainRenderer->flipX);  // set clips carry their own left art
    view->SetWorldTransform(10.f, 10.f, 40.f, 40.f, 0.f, true, false);
    EXPECT_TRUE(view->mainRenderer->flipX);   // ...and take the caller's flip
}

TEST_F(MonsterViewTest, WhispKeysByElement) {
    struct Case {
        std::vector<std::string> entries;
        ElementType element;
        bool joining;
        const char* key;
    };
    // The expected order is: a joining group takes prismatic_core if present, whatever its
    // element, and otherwise whisp_joining. A single whisp tries the wisp spelling first
    // (wisp_spirit for Death), then the whisp one, then plain whisp. Art for another element is
    // never borrowed: whisp_fire does not serve Ice.
    const Case cases[] = {
        {{}, ElementType::Fire, true, "whisp_joining"},
        {{"prismatic_core"}, ElementType::Fire, true, "prismatic_core"},
        {{"wisp_spirit", "whisp_death"}, ElementType::Death, false, "wisp_spirit"},
        {{"whisp_death"}, ElementType::Death, false, "whisp_death"},
        {{"whisp_ice"}, ElementType::Ice, false, "whisp_ice"},
        {{"wisp_ice", "whisp_ice"}, ElementType::Ice, false, "wisp_ice"},
        {{"whisp_fire"}, ElementType::Fire, false, "whisp_fire"},
        {{"whisp_fire"}, ElementType::Ice, false, "whisp"},
        {{"whisp_fire"}, ElementType::Neutral, false, "whisp"},
    };
    for (const auto& c : cases) {
        // A fresh registry per case keeps the entries of one row from satisfying the lookup of the
        // next.
        SpriteRegistrySO reg;
        for (const auto& e : c.entries) AddEntry(reg, e, 1);
        EXPECT_EQ(MonsterView::ResolveWhispSpriteKey(&reg, c.element, c.joining), c.key) << c.key;
    }
    EXPECT_EQ(MonsterView::ResolveWhispSpriteKey(nullptr, ElementType::Ice, false), "whisp");
    EXPECT_EQ(MonsterView::ResolveWhispSpriteKey(nullptr, ElementType::Ice, true), "whisp_joining");
}

TEST_F(MonsterViewTest, WhispMirrorTintAndRim) {
    AddEntry(registry, "wisp_spirit", 6);
    AddEntry(registry, "whisp", 0);
    auto* whisp = Make<MonsterView>(catalog.whispPrefab);
    whisp->ConfigureWhisp(&registry, ElementType::Death, false);
    EXPECT_TRUE(whisp->IsWhispMode());
    EXPECT_EQ(whisp->MonsterAnimKey(), "wisp_spirit");
    EXPECT_TRUE(whisp->sheetAnimator->IsPlaying());
    // The spirit art is left untinted, while the plain whisp below is coloured by its element.
    EXPECT_EQ(whisp->BaseTint, engine::Color::White());
    EXPECT_FLOAT_EQ(whisp->RimBaseStrength(), 0.4f);
    // The spirit art faces left: it is mirrored while moving right.
    whisp->SetAnimationState(D::Right, false, false, 1.f, -1);
    EXPECT_TRUE(whisp->mainRenderer->flipX);
    // Turning to the front keeps the mirror from the last sideways facing, so the sprite does not
    // flip back each time the path bends. Turning left clears it.
    whisp->SetAnimationState(D::Front, false, false, 1.f, -1);
    EXPECT_TRUE(whisp->mainRenderer->flipX);  // only left and right count
    whisp->SetWorldTransform(100.f, 100.f, 43.f, 43.f, 0.f, false, false);
    EXPECT_TRUE(whisp->mainRenderer->flipX);
    whisp->SetAnimationState(D::Left, false, false, 1.f, -1);
    EXPECT_FALSE(whisp->mainRenderer->flipX);

    // A plain whisp takes its element's school colour; a joining group never mirrors.
    whisp->ConfigureWhisp(&registry, ElementType::Neutral, false);
    EXPECT_EQ(whisp->MonsterAnimKey(), "whisp");
    EXPECT_EQ(whisp->BaseTint, VfxMeshUtility::GetMagicSchoolColor(0, 1.f));
    auto* group = Make<MonsterView>(catalog.whispGroupPrefab);
    group->ConfigureWhisp(&registry, ElementType::Ice, true);
    EXPECT_TRUE(group->drawOnTop);
    EXPECT_FLOAT_EQ(group->RimBaseStrength(), 0.55f);
    EXPECT_EQ(group->BaseTint, VfxMeshUtility::GetMagicSchoolColor(2, 1.f));
    group->SetAnimationState(D::Left, false, false, 1.f, -1);
    EXPECT_FALSE(group->mainRenderer->flipX);
}

TEST_F(MonsterViewTest, JuiceMovesTheBodyAndTheShadow) {
    AddLargeSet("heavy_v", {{"_anim_mv_f", 6}, {"_anim_hit_f", 12}});
    // A sprite of 64 at a logical size of 64 gives a base scale of 1, so the scale checked below
    // is the boost times the juice scale and nothing else.
    view->mainRenderer->sprite = SizedSprite(64.f, 64.f);
    view->BindMonsterSet(&registry, "heavy_v", A::Heavy);
    view->SetWorldTransform(200.f, 400.f, 64.f, 64.f, 0.f, false, false);
    const float phase0 = view->JuicePhase();
    // The state only records facing, attack and index; the step that follows brings the juice up
    // to date, so it must come before the values are read.
    view->SetAnimationState(D::Front, true, false, 1.f, 15);
    view->StepAnimationTick();
    EXPECT_NEAR(view->JuicePhase() - phase0, 0.12f, 1e-5f);
    const MonsterJuice j = view->CurrentJuice();
    // Heavy, large clips, no calibration: strength 0.25.
    EXPECT_NEAR(j.offsetY, 0.85f * 0.25f * 8.5f * -1.f + 3.5f * 0.25f, 1e-4f);
    auto* body = view->mainRenderer->GetTransform();
    // The foot lift of a boosted canvas and the juice offset add up: 0.79 * 0.46 * 64 = 23.2576,
    // less 0.93125, puts the body at about 22.33.
    const float lift = 0.79f * 0.46f * 64.f;
    EXPECT_NEAR(body->LocalPosition().y, lift + j.offsetY, 1e-3f);
    EXPECT_NEAR(body->LocalRotation(), j.tiltDeg, 1e-4f);
    // The drawn size is the attack boost times the juice scale.
    EXPECT_NEAR(body->LocalScale().x, 1.79f * j.scale, 1e-4f);
    EXPECT_FLOAT_EQ(view->GetEffectiveHdMultiFrameCanvasBoost(), 1.79f);
    ASSERT_NE(view->ContactShadow(), nullptr);
    EXPECT_NEAR(view->ContactShadow()->HeightBobFactor(), j.shadowHeight, 1e-5f);
}

TEST_F(MonsterViewTest, CalibrationOfZeroAttackJuiceStillsTheLunge) {
    auto entry = std::make_shared<MonsterAnimCalibrationEntry>();
    entry->animKey = "orc_h";
    // A strength of 0 must not be taken for unset, which would bring back 0.25. The attack boost
    // of 1.3 from the same entry still applies and replaces the 1.15 listed for orc_h.
    entry->attackJuiceScale = 0.f;
    entry->hitCanvasBoost = 1.3f;
    calibration->entries.push_back(entry);
    calibration->RebuildIndex();
    AddLargeSet("orc_h", {{"_anim_mv_f", 6}, {"_anim_hit_f", 12}});
    view->BindMonsterSet(&registry, "orc_h", A::Simple);
    view->SetAnimationState(D::Front, true, false, 1.f, 14);
    view->StepAnimationTick();
    const MonsterJuice j = view->CurrentJuice();
    EXPECT_FLOAT_EQ(j.offsetY, 0.f);
    EXPECT_FLOAT_EQ(j.scale, 1.f);
    EXPECT_FLOAT_EQ(view->GetEffectiveHdMultiFrameCanvasBoost(), 1.3f);
}

TEST_F(MonsterViewTest, ShieldPulseStartsOnADropAndFadesInThirteenTicks) {
    view->BindMonsterSet(&registry, "none", A::Simple);
    view->SetStatusEffects(false, false, false, true, &registry);
    // The first ratio after the shield appears only sets the reference value. A pulse needs a fall
    // from a known ratio, so neither this call nor the repeated one starts it; 1 to 0.7 does.
    view->SetShieldRatio(1.f, true);
    EXPECT_FLOAT_EQ(view->ShieldImpactPulse(), 0.f);  // shown, not hit
    view->SetShieldRatio(1.f, true);
    EXPECT_FLOAT_EQ(view->ShieldImpactPulse(), 0.f);
    view->SetShieldRatio(0.7f, true);
    EXPECT_FLOAT_EQ(view->ShieldImpactPulse(), 1.f);
    int ticks = 0;
    // The limit of 50 ends the loop if the pulse never reaches zero, so the test fails on the
    // count and does not hang.
    while (view->ShieldImpactPulse() > 0.f && ticks < 50) {
        view->StepAnimationTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 13);
    const auto& bubble = view->shieldOverlayRenderer->sprite;
    // Without a bubble sprite the side counts as 1. The expected drawn width is 1.15 * 64 either
    // way, measured once the pulse has ended.
    const float side = bubble ? bubble->Size().x : 1.f;
    EXPECT_NEAR(view->shieldOverlayRenderer->GetTransform()->LocalScale().x, 1.15f * 64.f / side, 1e-3f);
}

TEST_F(MonsterViewTest, EliteCrownAndRimComeAndGoTogether) {
    view->BindMonsterSet(&registry, "none", A::Simple);
    view->SetWorldTransform(100.f, 400.f, 40.f, 40.f, 0.f, false, false);
    view->SetEliteAura(BossAuraTier::Aura1, &registry);
    auto* crown = view->EliteCrownRenderer();
    ASSERT_NE(crown, nullptr);
    EXPECT_TRUE(crown->Enabled());
    EXPECT_EQ(crown->GetGameObject()->Name(), "EliteCrown");
    EXPECT_EQ(crown->sprite.get(), MonsterView::GetOrCreateProceduralCrownSprite(false).get());
    EXPECT_EQ(crown->sortingOrder, view->BaseSortingOrder() + 2);
    // A body 40 wide gets the smallest crown side, 20, which on the 64-pixel sprite is a scale of
    // 0.3125.
    EXPECT_NEAR(crown->GetTransform()->LocalScale().x, 20.f / 64.f, 1e-5f);
    EXPECT_FLOAT_EQ(view->RimBaseStrength(), 0.42f);
    EXPECT_EQ(view->RimColor(), engine::Color(1.f, 0.83f, 0.28f, 1.f));
    // The crown pointer taken earlier is used again on purpose: a change of tier swaps the sprite
    // on the same renderer, and None disables that renderer without replacing it.
    view->SetEliteAura(BossAuraTier::Aura2, &registry);
    EXPECT_EQ(crown->sprite.get(), MonsterView::GetOrCreateProceduralCrownSprite(true).get());
    EXPECT_FLOAT_EQ(view->RimBaseStrength(), 0.55f);
    view->SetEliteAura(BossAuraTier::None, &registry);
    EXPECT_FALSE(crown->Enabled());
    EXPECT_FLOAT_EQ(view->RimBaseStrength(), 0.f);
    // A creep that never was elite keeps a rim set by others.
    view->SetPersistentRimLight({1.f, 0.56f, 0.22f, 1.f}, 0.36f);
    view->SetEliteAura(BossAuraTier::None, &registry);
    EXPECT_FLOAT_EQ(view->RimBaseStrength(), 0.36f);
}

TEST_F(MonsterViewTest, AnchorsAndAuraOffsets) {
    AddLargeSet("mage_h", {{"_anim_mv_r", 6}});
    auto* mage = Make<MonsterView>(catalog.monsterMagePrefab);
    mage->BindMonsterSet(&registry, "mage_h", A::Mage);
    mage->SetWorldTransform(200.f, 500.f, 50.f, 100.f, 0.f, false, false);
    mage->SetAnimationState(D::Left, false, false, 1.f, -1);
    mage->StepAnimationTick();
    const MonsterJuice j = mage->CurrentJuice();
    const engine::Vec2 tip = mage->GetStaffTipWorldPos();
    // The staff tip follows the body's juice, offset by 0.42 of the width and 0.04 of the height:
    // 21 to the left and 4 up for a size of 50 by 100.
    EXPECT_NEAR(tip.x, 200.f + j.offsetX - 21.f, 1e-3f);
    EXPECT_NEAR(tip.y, 500.f + j.offsetY + 4.f, 1e-3f);
    const engine::Vec2 edge = mage->GetMeleeWeaponEdgeWorldPos();
    // The melee edge ignores the juice and is measured from the world position alone, so it stays
    // still while the body bobs.
    EXPECT_FLOAT_EQ(edge.x, 200.f - 22.f);
    EXPECT_FLOAT_EQ(edge.y, 500.f);
    EXPECT_FLOAT_EQ(mage->GetAuraArchetypeOffsetY(), 0.f);
    view->archetype = A::Heavy;
    view->logicalHeight = 80.f;
    EXPECT_FLOAT_EQ(view->GetAuraArchetypeOffsetY(), 10.f);
}

TEST_F(MonsterViewTest, PoolResetClearsTheBindingButKeepsTheKey) {
    AddLargeSet("fly_h", {{"_anim_mv_f", 6}});
    auto* fly = Make<MonsterView>(catalog.monsterFlyPrefab);
    fly->BindMonsterSet(&registry, "fly_h", A::Fly);
    EXPECT_TRUE(fly->drawOnTop);
    // Aura, facing and attack are all moved away from their defaults first, so the checks after
    // the reset cannot pass merely because nothing was ever set.
    fly->SetEliteAura(BossAuraTier::Aura2, &registry);
    fly->SetAnimationState(D::Back, true, false, 1.f, 4);
    fly->ResetForPool();
    EXPECT_FALSE(fly->IsUsingHdMultiFrame());
    EXPECT_FALSE(fly->HasActiveClip());
    EXPECT_FALSE(fly->IsAttacking());
    EXPECT_EQ(fly->CurrentDirection(), D::Front);
    EXPECT_FALSE(fly->EliteCrownRenderer()->Enabled());
    // The resting juice has a scale of 1, not 0; a zero would shrink a reused body to nothing.
    EXPECT_FLOAT_EQ(fly->CurrentJuice().scale, 1.f);
    EXPECT_EQ(fly->ClipFor(D::Front, false), nullptr);
    EXPECT_EQ(fly->MonsterAnimKey(), "fly_h");
    // With the large clips unbound, the rate goes from their fixed 5 ticks back to the template's
    // walk rate.
    EXPECT_EQ(fly->ActiveFrameTicks(), fly->walkFrameTicks);
}

}  // namespace
}  // namespace gv::test
