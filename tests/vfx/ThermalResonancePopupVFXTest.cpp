/*
 * Pins the timing, look and pooling of a multiplier popup. The rule tests call its static curves
 * directly, with t running from 0 to 1 over the popup's life; the fixture tests spawn real popups
 * and compare their objects with those same curves. Time moves when a test calls StepAllActive or
 * StepDelta, so ages and tick counts are predictable. A popup becomes active through Spawn or Play
 * and, at its end or on StopImmediate, returns to an idle pool that the next Spawn draws from.
 * That pool is static, so the base fixture's reset must run before a test spawns anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "VfxEffectTestSupport.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "vfx/ThermalResonancePopupVFX.h"

namespace gv::test {
namespace {

using Popup = ThermalResonancePopupVFX;
constexpr float kTick = 1.f / 60.f;

// The text is a multiplication sign, the number with at most two decimals and no trailing zeros,
// then "!". So 1.333 gives 1.33, while 3.999 rounds to 4.00 and prints as 4.
TEST(ThermalPopupRulesTest, MultiplierTexts) {
    struct Row {
        float multiplier;
        const char* text;
    };
    std::string s;
    // The sign is spelled as its two UTF-8 bytes in a literal of its own: a hex escape takes every
    // hex digit that follows, so a "2" in the same literal would be read as part of \x97.
    for (const Row& r : {Row{2.f, "\xC3\x97" "2!"}, Row{1.5f, "\xC3\x97" "1.5!"}, Row{2.0000001f, "\xC3\x97" "2!"},
                         Row{2.5f, "\xC3\x97" "2.5!"}, Row{2.25f, "\xC3\x97" "2.25!"}, Row{1.333f, "\xC3\x97" "1.33!"},
                         Row{3.999f, "\xC3\x97" "4!"}, Row{0.f, "\xC3\x97" "0!"}, Row{12.f, "\xC3\x97" "12!"}}) {
        // The same string serves every row, so FormatMultiplier has to replace its content, not
        // append to it.
        Popup::FormatMultiplier(r.multiplier, s);
        EXPECT_EQ(s, r.text) << r.multiplier;
    }
}

// Scale eases out from 0.35 to 1.38 at t 0.16, settles to 1 at 0.3, then swells linearly to 1.12.
// Opacity holds at 1 until 0.62 and then falls linearly, so 0.81, halfway through the last 0.38,
// gives 0.5. Drift is 1 - (1 - t)^2: at 0.3 that is 1 - 0.49 = 0.51.
TEST(ThermalPopupRulesTest, LabelPopsSettlesSwellsAndFades) {
    struct Row {
        float t, scale, opacity, drift;
    };
    // The rows sit on the joints of the curves and between them, so a shifted joint or a changed
    // easing shows up. At 0.08, half of the pop, the quadratic ease-out has covered 1 - 0.5^2 =
    // 0.75 of the 1.03 rise.
    for (const Row& r : {Row{0.f, 0.35f, 1.f, 0.f}, Row{0.08f, 0.35f + 1.03f * 0.75f, 1.f, 1.f - 0.92f * 0.92f},
                         Row{0.16f, 1.38f, 1.f, 1.f - 0.84f * 0.84f}, Row{0.3f, 1.f, 1.f, 0.51f},
                         Row{0.62f, 1.f + 0.12f * 0.32f / 0.7f, 1.f, 1.f - 0.38f * 0.38f},
                         Row{0.81f, 1.f + 0.12f * 0.51f / 0.7f, 0.5f, 1.f - 0.19f * 0.19f}, Row{1.f, 1.12f, 0.f, 1.f}}) {
        EXPECT_NEAR(Popup::LabelScale(r.t), r.scale, 1e-5f) << r.t;
        EXPECT_NEAR(Popup::LabelOpacity(r.t), r.opacity, 1e-5f) << r.t;
        EXPECT_NEAR(Popup::DriftFraction(r.t), r.drift, 1e-5f) << r.t;
    }
}

TEST(ThermalPopupRulesTest, SteamSpreadsWhitensAndIsGoneFromFourFifths) {
    const Popup::SteamLook start = Popup::SteamAt(0.f);
    EXPECT_FLOAT_EQ(start.Alpha, 0.92f);
    EXPECT_FLOAT_EQ(start.Spread, 0.f);
    EXPECT_FLOAT_EQ(start.SizeFactor, 0.65f);
    // Spread, whitening and size run 1.35 times faster than t and so reach their end values here,
    // at t of about 0.74, shortly before the steam has faded out.
    const Popup::SteamLook full = Popup::SteamAt(1.f / 1.35f);
    EXPECT_FLOAT_EQ(full.Spread, 1.f);
    EXPECT_FLOAT_EQ(full.Whitening, 0.55f);
    EXPECT_FLOAT_EQ(full.SizeFactor, 1.45f);
    // The fade is 1 - 1.25 t, which reaches zero at t = 0.8. Here it is about 0.074, and alpha
    // lies 0.55 of the way from 0.92 to 0.7 times that, about 0.059.
    const float c = 1.f - 1.25f / 1.35f;
    EXPECT_NEAR(full.Alpha, 0.92f * c + (0.7f * c - 0.92f * c) * 0.55f, 1e-6f);
    for (const float t : {0.8f, 0.9f, 1.f}) EXPECT_FLOAT_EQ(Popup::SteamAt(t).Alpha, 0.f) << t;
}

class ThermalPopupTest : public VfxEffectTest {
protected:
    void SetUp() override {
        VfxEffectTest::SetUp();
        // Must follow the base set-up, which resets the popup class. From here on the tests drive
        // the popups' clock themselves.
        Popup::SetExternalSimulationStepping(true);
        root = engine::GameObject::Create("Effects");
    }
    engine::GameObject* root = nullptr;
};

TEST_F(ThermalPopupTest, BuildsAComicLabelWithOutlinesShadowAndSteam) {
    Popup* p = Popup::Spawn({100.f, 200.f}, 2.f, root);
    EXPECT_EQ(p->GetGameObject()->Name(), "Pooled_ThermalResonancePopup");
    EXPECT_EQ(p->GetGameObject()->Parent(), root);
    engine::TextMesh* label = p->Label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetGameObject()->Name(), "ComicLabel");
    EXPECT_EQ(label->text, "\xC3\x97" "2!");
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(label->fontSize, 42);
    EXPECT_EQ(label->sortingOrder, 47);
    // Fire at the top, ice at the bottom.
    EXPECT_TRUE(label->enableVertexGradient);
    EXPECT_EQ(label->gradientTopLeft, (engine::Color{1.f, 0.88f, 0.3f, 1.f}));
    EXPECT_EQ(label->gradientTopRight, (engine::Color{1.f, 0.52f, 0.12f, 1.f}));
    EXPECT_EQ(label->gradientBottomLeft, (engine::Color{0.28f, 0.94f, 1.f, 1.f}));
    EXPECT_EQ(label->gradientBottomRight, (engine::Color{0.76f, 0.98f, 1.f, 1.f}));
    const char* names[] = {"ComicOutline_0", "ComicOutline_1", "ComicOutline_2", "ComicOutline_3", "ComicShadow"};
    for (int i = 0; i < 5; ++i) {
        engine::TextMesh* o = p->OutlineLabel(i);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetGameObject()->Name(), names[i]);
        // Being children of the label, the outlines and the shadow follow its scale and drift
        // without being animated separately.
        EXPECT_EQ(o->GetGameObject()->Parent(), label->GetGameObject());
        const engine::Vec3 at = o->GetTransform()->LocalPosition();
        EXPECT_FLOAT_EQ(at.x, Popup::ComicOutlineOffsets[static_cast<size_t>(i)].x);
        EXPECT_FLOAT_EQ(at.y, Popup::ComicOutlineOffsets[static_cast<size_t>(i)].y);
        EXPECT_EQ(o->text, label->text);
        EXPECT_EQ(o->sortingOrder, 46);
        EXPECT_FALSE(o->enableVertexGradient);
        // Index 4 is the shadow, slightly more transparent than the four outlines.
        EXPECT_NEAR(o->color.a, i == 4 ? 0.9f : 0.98f, 1e-6f);
        EXPECT_TRUE(o->Enabled());
    }
    ASSERT_NE(p->SteamRenderer(), nullptr);
    EXPECT_EQ(p->SteamRenderer()->GetGameObject()->Name(), "SteamRingBurst");
    EXPECT_EQ(p->SteamRenderer()->sortingOrder, 45);
    EXPECT_TRUE(p->SteamRenderer()->Enabled());
    // Four vertices a quad makes 16 steam puffs.
    EXPECT_EQ(p->SteamMesh()->VertexCount(), 64);
    // A thermal-resonance circle is laid under the popup's parent.
    EXPECT_EQ(ArcaneRuneDecalVFX::PooledActiveCount(), 1);
}

TEST_F(ThermalPopupTest, PlaysFiftyOneTicksThenGoesBackToThePool) {
    Popup* p = Popup::Spawn({100.f, 200.f}, 1.5f, root);
    int done = 0;
    // Spawn has already started this popup; Play starts it again with a completion callback. It
    // remains one pooled object, which the inactive count of 1 at the end confirms.
    p->Play({100.f, 200.f}, 1.5f, [&](Popup* q) {
        ++done;
        EXPECT_EQ(q, p);
        EXPECT_FALSE(q->IsActive());  // the callback runs after the popup has stopped
    });
    EXPECT_EQ(p->Label()->text, "\xC3\x97" "1.5!");
    // The reference is taken once and read on every tick, so the effect has to rewrite this mesh
    // in place and not swap in another.
    const engine::Mesh& steam = *p->SteamMesh();
    int ticks = 0;
    int animated = 0;
    // The cap makes a popup that never ends fail the tick counts below instead of hanging the
    // test.
    while (p->IsActive() && ticks < 200) {
        Popup::StepAllActive(kTick);
        ++ticks;
        // The step that ends the popup also disables its label and steam, so the curves are
        // compared only on steps that leave it playing.
        if (!p->IsActive()) break;
        ++animated;
        const float t = p->Age() / 0.85f;
        EXPECT_NEAR(p->Label()->GetTransform()->LocalScale().x, Popup::LabelScale(t), 1e-5f);
        EXPECT_NEAR(p->Label()->GetTransform()->LocalPosition().y, Popup::DriftFraction(t) * 56.f, 1e-3f);
        EXPECT_NEAR(p->Label()->color.a, Popup::LabelOpacity(t), 1e-5f);
        const Popup::SteamLook look = Popup::SteamAt(t);
        for (int i = 0; i < Popup::SteamParticleCount; ++i) {
            const engine::Vec2 c = QuadCentre(steam, i);
            const float r = std::hypot(c.x, c.y);
            // Puffs stay in a ring whose radii grow with Spread: at full spread from 42 * 0.65 =
            // 27.3 to 92 * 0.65 = 59.8.
            EXPECT_LE(r, 92.f * 0.65f * look.Spread + 1e-3f);
            EXPECT_GE(r, 42.f * 0.65f * look.Spread - 1e-3f);
            // With the common growth divided out, each puff keeps a width between 14 and 26.
            EXPECT_NEAR(2.f * QuadHalfSize(steam, i) / look.SizeFactor, 20.f, 6.f + 1e-3f);
            const engine::Color col = steam.Colors()[static_cast<size_t>(4 * i)];
            EXPECT_NEAR(col.a, look.Alpha, 1.f / 255.f);
            // Puffs whiten as they spread and then fade, which levels out red and blue, so the
            // tint is checked only while it is still distinct.
            if (look.Whitening < 0.1f && col.a > 0.1f) {
                // Even puffs warm (red over blue), odd puffs cool.
                EXPECT_EQ(col.r > col.b, i % 2 == 0) << i;
            }
        }
    }
    // It plays 51 battle ticks. Summed in single precision, 51 steps of 1/60 s come to 0.84999985 s,
    // just short of 0.85 s, so t reaches 1 and the popup stops on the step after them.
    EXPECT_EQ(animated, 51);
    EXPECT_EQ(ticks, 52);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(p->Label()->Enabled());
    EXPECT_FALSE(p->SteamRenderer()->Enabled());
    EXPECT_FALSE(p->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Popup::PooledActiveCount(), 0);
    EXPECT_EQ(Popup::PooledInactiveCount(), 1);
    EXPECT_EQ(Popup::ActiveCount(), 0);
    // Idle: a step changes nothing, and the next spawn takes the same popup.
    Popup::StepAllActive(kTick);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Popup::Spawn({0.f, 0.f}, 2.f, root), p);
    EXPECT_TRUE(p->GetGameObject()->ActiveSelf());
    p->StepDelta(0.f);
    EXPECT_FLOAT_EQ(p->Age(), 0.f);
    // A negative step must not rewind the age.
    Popup::StepAllActive(-1.f);
    EXPECT_FLOAT_EQ(p->Age(), 0.f);
}

TEST_F(ThermalPopupTest, ThirteenthSpawnRestartsTheOldest) {
    std::vector<Popup*> popups;
    for (int i = 0; i < 12; ++i) popups.push_back(Popup::Spawn({10.f * i, 0.f}, 2.f, root));
    EXPECT_EQ(Popup::PooledActiveCount(), 12);
    // Short of the 0.85 s life, so all twelve are still playing, yet long enough that a restarted
    // popup's age of 0 stands out.
    Popup::StepAllActive(0.2f);
    Popup* again = Popup::Spawn({300.f, 300.f}, 3.f, root);
    EXPECT_EQ(again, popups[0]);
    EXPECT_FLOAT_EQ(again->Age(), 0.f);
    EXPECT_EQ(again->Label()->text, "\xC3\x97" "3!");
    EXPECT_EQ(Popup::PooledActiveCount(), 12);
    // The restart made popups[0] the newest, so popups[1] is now the oldest and the next to be
    // taken.
    EXPECT_EQ(Popup::Spawn({0.f, 0.f}, 2.f, root), popups[1]);
    Popup::ReleaseAllPooled();
    EXPECT_EQ(Popup::PooledActiveCount(), 0);
    EXPECT_EQ(Popup::PooledInactiveCount(), 12);
    EXPECT_EQ(Popup::ActiveCount(), 0);
}

TEST_F(ThermalPopupTest, CallbacksMayStopRestartOrSpawnWhileThePoolSteps) {
    Popup* a = Popup::Spawn({0.f, 0.f}, 2.f, root);
    Popup* b = Popup::Spawn({50.f, 0.f}, 2.f, root);
    Popup* c = Popup::Spawn({100.f, 0.f}, 2.f, root);
    // The walk goes newest first: c ends and replays itself; then b ends, stops a (whose turn has
    // not come) and spawns a popup, which takes the most recently stopped one: a again.
    int replays = 0;
    c->Play({100.f, 0.f}, 2.f, [&](Popup* self) {
        ++replays;
        self->Play({100.f, 0.f}, 2.f);
    });
    Popup* spawned = nullptr;
    b->Play({50.f, 0.f}, 2.f, [&](Popup*) {
        a->StopImmediate();
        spawned = Popup::Spawn({200.f, 0.f}, 2.f, root);
    });
    // Longer than a whole life, so this single step ends every popup whose turn comes while it is
    // still playing from before the walk.
    Popup::StepAllActive(0.9f);
    EXPECT_EQ(replays, 1);
    EXPECT_TRUE(c->IsActive());
    EXPECT_FLOAT_EQ(c->Age(), 0.f);  // started inside the walk: not stepped again by it
    EXPECT_TRUE(c->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(spawned, a);
    EXPECT_TRUE(a->IsActive());
    EXPECT_FLOAT_EQ(a->Age(), 0.f);
    EXPECT_FLOAT_EQ(a->GetTransform()->Position().x, 200.f);
    EXPECT_EQ(Popup::ActiveCount(), 2);
    EXPECT_EQ(Popup::PooledActiveCount(), 2);
    EXPECT_EQ(Popup::PooledInactiveCount(), 1);  // b only: the replayed c is playing, not idle
    // The next spawn takes b, never the replayed c.
    EXPECT_EQ(Popup::Spawn({0.f, 0.f}, 2.f, root), b);
    // A later step moves both by exactly one tick: popups started inside a callback are registered
    // once, neither lost nor stepped twice.
    Popup::StepAllActive(kTick);
    EXPECT_FLOAT_EQ(c->Age(), kTick);
    EXPECT_FLOAT_EQ(a->Age(), kTick);
}

TEST_F(ThermalPopupTest, FlashesShakesAndSurvivesASceneChange) {
    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    const int before = lights->GetActivePointLightCount();
    Popup::Spawn({0.f, 0.f}, 2.f, root);
    // Light and trauma are read before the second spawn, which could add to both.
    EXPECT_EQ(lights->GetActivePointLightCount(), before + 1);
    EXPECT_FLOAT_EQ(lights->CurrentTrauma(), 0.18f);
    // One popup is playing and one idle at the reset, so both sides of the pool have to forget
    // their objects.
    Popup* stopped = Popup::Spawn({0.f, 0.f}, 2.f, root);
    stopped->StopImmediate();
    EXPECT_EQ(Popup::PooledInactiveCount(), 1);
    // The popup class's own ResetForTests is not called here, so the static pool must notice by
    // itself that its popups are gone.
    engine::ResetEngineForTests();  // the battle scene goes away with every popup in it
    CombatLightingManager::ResetForTests();
    EXPECT_EQ(Popup::PooledActiveCount(), 0);
    EXPECT_EQ(Popup::PooledInactiveCount(), 0);
    EXPECT_EQ(Popup::ActiveCount(), 0);
    Popup::StepAllActive(kTick);
    Popup::ReleaseAllPooled();
    // root belonged to the scene that was reset and must not be used again; a null parent is
    // accepted.
    Popup* fresh = Popup::Spawn({0.f, 0.f}, 2.f, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsActive());
}

}  // namespace
}  // namespace gv::test
