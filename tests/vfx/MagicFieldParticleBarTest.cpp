/*
 * Checks the mana bar between the two swords: the intro slide, the pylon pulses, the sparks that
 * count mana and the look of each school. The placement rules are called directly; the other tests
 * build a bar from sprites made in memory, call Initialize and then advance it with StepTick.
 * Initialize takes the capacity, the mana, the school and whether the battle is resumed, and a
 * resumed battle skips the intro. With the sling string enabled, the bar passes mana, school and
 * pulses on to it; without it, a flat beam and a spark mesh are drawn.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/GlintvaneStringVFX.h"
#include "vfx/MagicFieldParticleBar.h"

namespace gv {
namespace {

using Bar = MagicFieldParticleBar;
using engine::Vec2;

TEST(MagicFieldBarRulesTest, SlideFramesSwordScaleAndHilts) {
    // The left sword slides from x = 216 to 96, 120 pixels. 47 / 120 is 39.2 %, still frame 4; 48
    // / 120 is exactly 40 % and starts frame 5. Positions past the pylon, such as 0, stay on frame
    // 6.
    EXPECT_EQ(Bar::SlideFrame(216.f), 4);
    EXPECT_EQ(Bar::SlideFrame(216.f - 47.f), 4);  // just under 40 % of the way
    EXPECT_EQ(Bar::SlideFrame(216.f - 48.f), 5);
    EXPECT_EQ(Bar::SlideFrame(216.f - 96.f), 6);  // 80 %
    EXPECT_EQ(Bar::SlideFrame(96.f), 6);
    EXPECT_EQ(Bar::SlideFrame(0.f), 6);
    // Both sprites come out 64.5 pixels wide: 64.5 / 43 = 1.5 and 64.5 / 129 = 0.5. The pulse then
    // multiplies that by 1 + 0.16.
    EXPECT_FLOAT_EQ(Bar::SwordScale({43.f, 86.f}, 0.f), 1.5f);
    EXPECT_FLOAT_EQ(Bar::SwordScale({129.f, 129.f}, 0.16f), 0.5f * 1.16f);
    // A nearly zero width gives scale 0, where dividing by it would give a huge sword.
    EXPECT_FLOAT_EQ(Bar::SwordScale({0.0005f, 10.f}, 0.f), 0.f);
    // The middle of the view, x = 240, belongs to the left sword; anything beyond it goes to the
    // right.
    EXPECT_EQ(Bar::GetNearestSwordHilt(240.f), Vec2(96, 100));
    EXPECT_EQ(Bar::GetNearestSwordHilt(240.5f), Vec2(384, 100));
}

class MagicFieldBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        // The fixed seed makes the random spark positions and speeds repeat from run to run.
        engine::Random::InitState(11);
        auto texture = std::make_shared<engine::Texture>(43, 86);
        // The eight frames share one texture but are separate sprite objects, so ShownFireFrame
        // can tell them apart by pointer.
        for (int i = 0; i < 8; ++i) fireFrames.push_back(engine::Sprite::FromTexture(texture));
        iceSword = engine::Sprite::FromTexture(texture);
        deathSword = engine::Sprite::FromTexture(texture);
        beamSprite = engine::Sprite::FromTexture(std::make_shared<engine::Texture>(144, 45));
    }
    void TearDown() override { engine::ResetEngineForTests(); }

    // The bar as its template builds it: two sword renderers and a beam renderer.
    Bar* MakeBar(bool useString) {
        engine::GameObject* go = engine::GameObject::Create("MagicFieldBar");
        // The object stays inactive until its renderers, sprites and string flag are filled in, so
        // activation finds them in place. Tests read SlingStringVfx right after this method,
        // before Initialize.
        go->SetActive(false);
        bar = go->AddComponent<Bar>();
        bar->useShaderSlingString = useString;
        bar->leftSwordRenderer = engine::GameObject::Create("LeftSword", go)->AddComponent<engine::SpriteRenderer>();
        bar->rightSwordRenderer = engine::GameObject::Create("RightSword", go)->AddComponent<engine::SpriteRenderer>();
        bar->beamRenderer = engine::GameObject::Create("Beam", go)->AddComponent<engine::SpriteRenderer>();
        bar->fireSwordFrames = fireFrames;
        bar->iceSwordSprite = iceSword;
        bar->deathSwordSprite = deathSword;
        bar->fireBeamSprite = beamSprite;
        bar->iceBeamSprite = beamSprite;
        go->SetActive(true);
        // With automatic stepping off, time passes only through StepTick and the tests can count
        // exact ticks.
        bar->SetAutoStep(false);
        return bar;
    }
    int ShownFireFrame() const {
        for (size_t i = 0; i < fireFrames.size(); ++i)
            if (bar->leftSwordRenderer->sprite == fireFrames[i]) return static_cast<int>(i);
        // -1 means that the left sword shows none of the fire frames, for instance because another
        // school is active.
        return -1;
    }

    std::vector<std::shared_ptr<engine::Sprite>> fireFrames;
    std::shared_ptr<engine::Sprite> iceSword, deathSword, beamSprite;
    Bar* bar = nullptr;
};

TEST_F(MagicFieldBarTest, FreshBattleSlidesIgnitesAndPulses) {
    MakeBar(true);
    bar->Initialize(100, 10, 1, false);
    EXPECT_TRUE(bar->IsInIntro());
    EXPECT_FLOAT_EQ(bar->LeftSwordX(), 216.f);
    EXPECT_EQ(ShownFireFrame(), 4);
    EXPECT_TRUE(bar->leftSwordRenderer->flipX);
    EXPECT_FALSE(bar->rightSwordRenderer->flipX);
    EXPECT_EQ(bar->leftSwordRenderer->sortingOrder, 2);

    std::vector<int> frames;
    int ticks = 0;
    // The cap of 100 ticks ends the loop if the intro does not finish; the tick count below then
    // fails instead of the test hanging.
    while (bar->IsInIntro() && ticks < 100) {
        bar->StepTick();
        frames.push_back(ShownFireFrame());
        ++ticks;
        GlintvaneStringVFX* str = bar->SlingStringVfx();
        EXPECT_FLOAT_EQ(str->LeftAnchor().x, bar->LeftSwordX());  // the string hangs between the swords
        EXPECT_FLOAT_EQ(str->RightAnchor().x, bar->RightSwordX());
    }
    // About 35 slide ticks and 5 ignition ticks (0.67 s).
    EXPECT_GE(ticks, 40);
    EXPECT_LE(ticks, 41);
    EXPECT_EQ(frames.front(), 4);
    EXPECT_EQ(frames.back(), 7);
    // Frame 5 covers the slide from 40 % to 80 %, and 40 % of 35 slide ticks is 14.
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 5), 14);
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_FLOAT_EQ(bar->LeftSwordX(), 96.f);
    EXPECT_FLOAT_EQ(bar->RightSwordX(), 384.f);
    // Both pylons start a pulse of 0.16 at ignition, and the same tick already takes off 0.014.
    // The sword scale below follows from it: 1.5 x 1.146 = 1.719.
    EXPECT_NEAR(bar->PulseScale(false), 0.16f - 0.014f, 1e-6f);
    EXPECT_NEAR(bar->PulseScale(true), 0.16f - 0.014f, 1e-6f);
    EXPECT_NEAR(bar->leftSwordRenderer->GetTransform()->LocalScale().x, 1.5f * (1.f + 0.146f), 1e-4f);
    EXPECT_FLOAT_EQ(bar->leftSwordRenderer->GetTransform()->Position().y, 100.f);
    EXPECT_NEAR(bar->SlingStringVfx()->PulsePhase(), 0.85f - 0.06333333f, 1e-5f);  // pulsed with the pylons, stepped once
}

TEST_F(MagicFieldBarTest, ResumedBattleStandsAtOnceAndTheFlatBeamShows) {
    MakeBar(false);
    EXPECT_EQ(bar->SlingStringVfx(), nullptr);
    bar->Initialize(100, 30, 2, true);
    EXPECT_FALSE(bar->IsInIntro());
    EXPECT_FLOAT_EQ(bar->LeftSwordX(), 96.f);
    EXPECT_EQ(bar->leftSwordRenderer->sprite, iceSword);
    EXPECT_TRUE(bar->beamRenderer->Enabled());
    EXPECT_TRUE(bar->particleMeshDrawer->Enabled());
    EXPECT_EQ(bar->beamRenderer->GetTransform()->Position(), engine::Vec3(240, 91, 0));
    // The 144 pixel beam at scale 2 is 288 pixels long, the distance between the swords at 96 and
    // 384.
    EXPECT_FLOAT_EQ(bar->beamRenderer->GetTransform()->LocalScale().x, 2.f);
    bar->StepTick();
    EXPECT_FLOAT_EQ(bar->LeftSwordX(), 96.f);
    const auto& colors = bar->particleMeshDrawer->mesh->Colors();
    // Each spark owns four vertices. With 30 mana, spark 29 is the last one lit and spark 30 is
    // the first one cleared.
    EXPECT_EQ(colors[29 * 4], engine::Color::White());
    EXPECT_EQ(colors[30 * 4], engine::Color::Clear());

    // Fresh battle without the string: no beam or sparks until the intro is over.
    MakeBar(false);
    bar->Initialize(100, 30, 1, false);
    bar->StepTick();
    EXPECT_FALSE(bar->beamRenderer->Enabled());
    EXPECT_FALSE(bar->particleMeshDrawer->Enabled());
}

TEST_F(MagicFieldBarTest, CapacityManaAndSparks) {
    MakeBar(false);
    bar->Initialize(100, 0, 1, true);
    // Capacity is clamped to 1..1024 and mana has a floor of 0, so neither a huge nor a negative
    // value reaches the spark buffers.
    bar->ConfigureMaxMana(5000);
    EXPECT_EQ(bar->MaxMana(), 1024);
    bar->ConfigureMaxMana(0);
    EXPECT_EQ(bar->MaxMana(), 1);
    bar->ConfigureMaxMana(100);
    bar->SetMana(-3);
    EXPECT_EQ(bar->AvailableMana(), 0);
    bar->StepTick();
    EXPECT_EQ(bar->DrawnCount(), 0);

    bar->SetMana(100);
    for (int i = 0; i < 100; ++i) {
        const Vec2 p = bar->SparkPosition(i);
        // The sparks fill the field from 132 to 348, which starts 36 pixels inside each pylon, and
        // spread 22.5 pixels above and below the beam's line at 91.
        EXPECT_GE(p.x, 132.f);
        EXPECT_LE(p.x, 348.f);
        EXPECT_GE(p.y, 91.f - 22.5f);
        EXPECT_LE(p.y, 91.f + 22.5f);
        EXPECT_GE(bar->SparkSpeed(i), -3.f);
        EXPECT_LE(bar->SparkSpeed(i), 3.f);
    }
    for (int t = 0; t < 500; ++t) bar->StepTick();
    for (int i = 0; i < 100; ++i) {
        EXPECT_GE(bar->SparkPosition(i).x, 132.f - 3.f);  // a spark turns as soon as it leaves the field
        EXPECT_LE(bar->SparkPosition(i).x, 348.f + 3.f);
    }

    // Lowering hides the sparks above the count; raising seeds fresh ones from the count upward.
    const Vec2 keep = bar->SparkPosition(5);
    const Vec2 hidden = bar->SparkPosition(50);
    bar->SetMana(10);
    bar->StepTick();
    EXPECT_EQ(bar->particleMeshDrawer->mesh->Colors()[10 * 4], engine::Color::Clear());
    // Going from 10 to 60 mana seeds sparks 10 to 59, and spark 50 is one of them.
    bar->SetMana(60);
    EXPECT_NE(bar->SparkPosition(50), hidden);
    EXPECT_NE(bar->SparkPosition(5), Vec2());
    (void)keep;
}

TEST_F(MagicFieldBarTest, SchoolLookAndStringForwarding) {
    MakeBar(true);
    bar->Initialize(100, 10, 1, true);
    // School ids are clamped to the known range: 9 becomes Death, which the string receives as 3,
    // and -1 becomes Fire.
    bar->SetSchool(9);
    EXPECT_EQ(bar->ActiveSchool(), Bar::SchoolVisual::Death);
    EXPECT_EQ(bar->leftSwordRenderer->sprite, deathSword);
    EXPECT_EQ(bar->SlingStringVfx()->ActiveSchoolId(), 3);
    bar->SetSchool(-1);
    EXPECT_EQ(bar->ActiveSchool(), Bar::SchoolVisual::Fire);
    // Frame 7 is the ignited sword. The resumed battle has no intro left to play, so a change back
    // to fire shows it at once.
    EXPECT_EQ(bar->leftSwordRenderer->sprite, fireFrames[7]);

    bar->ConfigureMaxMana(150);
    bar->SetMana(40);
    EXPECT_EQ(bar->SlingStringVfx()->AvailableMana(), 40);
    EXPECT_EQ(bar->SlingStringVfx()->MaxMana(), 150);
    EXPECT_FALSE(bar->beamRenderer->Enabled());  // the string replaces the beam

    bar->TriggerPylonPulse(true);
    // No tick has run since the trigger, so the pulse still has its full 0.16 and the string its
    // full 0.85. The left pylon is untouched.
    EXPECT_FLOAT_EQ(bar->PulseScale(true), 0.16f);
    EXPECT_FLOAT_EQ(bar->PulseScale(false), 0.f);
    EXPECT_FLOAT_EQ(bar->SlingStringVfx()->PulsePhase(), 0.85f);
    // The string must not step by itself, because the bar's StepTick already advances it; both
    // together would run it at double speed.
    EXPECT_FALSE(bar->SlingStringVfx()->autoStepInFixedStep);
}

}  // namespace
}  // namespace gv
