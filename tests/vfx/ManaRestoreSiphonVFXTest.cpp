#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "VfxEffectTestSupport.h"
#include "engine/render/MeshRenderer.h"
#include "vfx/MagicFieldParticleBar.h"
#include "vfx/ManaRestoreSiphonVFX.h"

namespace gv::test {
namespace {

using Siphon = ManaRestoreSiphonVFX;
using engine::Vec2;

TEST(SiphonRulesTest, PylonSideProgressAndMoteSize) {
    EXPECT_EQ(Siphon::TargetPylon(240.f), (Vec2{96.f, 100.f}));
    EXPECT_EQ(Siphon::TargetPylon(240.5f), (Vec2{384.f, 100.f}));
    EXPECT_EQ(Siphon::TargetPylon(-50.f), (Vec2{96.f, 100.f}));
    EXPECT_FLOAT_EQ(Siphon::HalfSizeAt(0.f), 8.8f);
    EXPECT_FLOAT_EQ(Siphon::HalfSizeAt(1.f), 6.24f);
    EXPECT_FLOAT_EQ(Siphon::FlightProgress(100.f, 100.f), 0.f);
    EXPECT_FLOAT_EQ(Siphon::FlightProgress(50.f, 100.f), 0.5f);
    EXPECT_FLOAT_EQ(Siphon::FlightProgress(0.f, 100.f), 1.f);
    EXPECT_FLOAT_EQ(Siphon::FlightProgress(150.f, 100.f), 0.f);
}

class SiphonTest : public VfxEffectTest {
protected:
    void SetUp() override {
        VfxEffectTest::SetUp();
        fx = MakeEffect<Siphon>("Siphon");
        fx->SetAutoStep(false);
    }
    // Moves the farthest mote needs at 20 pixels a tick to come within 20 pixels of the pylon.
    int MovesOfTheLastMote() const {
        int moves = 0;
        for (int i = 0; i < Siphon::ParticleCount; ++i) {
            const double d = std::hypot(double(fx->MotePosition(i).x) - fx->Target().x,
                                        double(fx->MotePosition(i).y) - fx->Target().y);
            moves = std::max(moves, d > 20.0 ? static_cast<int>(std::ceil((d - 20.0) / 20.0)) : 0);
        }
        return moves;
    }
    Siphon* fx = nullptr;
};

TEST_F(SiphonTest, MotesFlyHomeAndReportTheManaOnce) {
    struct Row {
        Vec2 origin;
        Vec2 pylon;
    };
    for (const Row& r : {Row{{96.f, 400.f}, {96.f, 100.f}}, Row{{400.f, 650.f}, {384.f, 100.f}},
                         Row{{240.f, 260.f}, {96.f, 100.f}}}) {
        float got = 0.f;
        int calls = 0;
        fx->Launch(r.origin, 7.5f, nullptr, [&](float mana) {
            got = mana;
            ++calls;
        });
        EXPECT_EQ(fx->Target(), r.pylon);
        EXPECT_TRUE(fx->Renderer()->Enabled());
        for (int i = 0; i < Siphon::ParticleCount; ++i) {
            // Jittered within 20 pixels of the kill, arcs 10..26 pixels to alternating sides.
            EXPECT_LE(std::abs(fx->MotePosition(i).x - r.origin.x), 20.f);
            EXPECT_LE(std::abs(fx->MotePosition(i).y - r.origin.y), 20.f);
            EXPECT_FLOAT_EQ(fx->MoteArcSide(i), i % 2 == 0 ? 1.f : -1.f);
            EXPECT_GE(fx->MoteArcAmplitude(i), 10.f);
            EXPECT_LE(fx->MoteArcAmplitude(i), 26.f);
        }
        const int expected = MovesOfTheLastMote() + 1;  // the step after the last move ends it
        int steps = 1;
        while (fx->StepTick()) ++steps;
        EXPECT_EQ(steps, expected);
        EXPECT_EQ(calls, 1);
        EXPECT_FLOAT_EQ(got, 7.5f);
        EXPECT_FALSE(fx->Renderer()->Enabled());
        for (int i = 0; i < Siphon::ParticleCount; ++i)
            EXPECT_LE((fx->MotePosition(i) - fx->Target()).Length(), 20.f);
        EXPECT_FALSE(fx->StepTick());
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(SiphonTest, MotesSwingOutToTheirSideAndShrink) {
    fx->Launch({300.f, 700.f}, 1);
    // Mid-flight: each quad sits off the mote's line by sin(pi p) x amplitude, on its own side.
    for (int s = 0; s < 14; ++s) fx->StepTick();
    const engine::Mesh& mesh = *fx->Mesh();
    for (int i = 0; i < Siphon::ParticleCount; ++i) {
        const Vec2 p = fx->MotePosition(i);
        const Vec2 toPylon = fx->Target() - p;
        const Vec2 dir = toPylon * (1.f / toPylon.Length());
        const Vec2 leftNormal{-dir.y, dir.x};
        const Vec2 off = QuadCentre(mesh, i) - p;
        const float sideways = off.x * leftNormal.x + off.y * leftNormal.y;
        EXPECT_GT(sideways * fx->MoteArcSide(i), 5.f) << i;
        EXPECT_LE(std::abs(sideways), fx->MoteArcAmplitude(i) + 1e-3f);
        EXPECT_LT(QuadHalfSize(mesh, i), 8.8f);
        EXPECT_GT(QuadHalfSize(mesh, i), 6.24f);
        EXPECT_EQ(mesh.Colors()[static_cast<size_t>(4 * i)], engine::Color::White());
    }
}

TEST_F(SiphonTest, AtThePylonItEndsOnTheFirstStepAndPulsesIt) {
    // Without a mana bar the arrival flashes a light at the pylon; with one, the bar's pylon pulses.
    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    const int before = lights->GetActivePointLightCount();
    for (int attempt = 0; attempt < 50; ++attempt) {
        fx->Launch({96.f, 100.f}, 1);
        if (MovesOfTheLastMote() == 0) break;  // every jittered mote already within 20 pixels
    }
    ASSERT_EQ(MovesOfTheLastMote(), 0);
    EXPECT_FALSE(fx->StepTick());
    EXPECT_EQ(lights->GetActivePointLightCount(), before + 1);
    // A siphon made while the scene holds a mana bar pulses the bar's pylon on the target's side.
    auto* bar = MakeEffect<MagicFieldParticleBar>("ManaBar");
    fx = MakeEffect<Siphon>("Siphon");
    fx->SetAutoStep(false);
    fx->Launch({384.f, 100.f}, 1);
    while (fx->StepTick()) {
    }
    EXPECT_GT(bar->PulseScale(true), 0.f);
    EXPECT_FLOAT_EQ(bar->PulseScale(false), 0.f);
}

}  // namespace
}  // namespace gv::test
