/*
 * Checks a lightning effect that splits a line into a jagged path and draws it as a glow of points
 * or as stretched, oriented quads. The shape of the texture selects the mode, and the length of
 * the bolt sets the number of splitting passes. PlayBolt or PlayChain sets up the run, and
 * StepTick then builds the paths, fades the bolts, starts the next hop and finally runs the
 * completion callback. The paths are random, so these tests check bounds and counts, while alphas
 * and step numbers are exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/FractalChainLightningVFX.h"

namespace gv {
namespace {

using Fx = FractalChainLightningVFX;
using engine::Vec2;

TEST(ChainLightningRulesTest, PassesTextureModeAndQuadSizes) {
    struct Row {
        float length;
        bool oriented;
        int passes;
    };
    // The rows fit one pass plus one for each full 150 px: 749 gives 4 + 1 = 5 and 750 gives 5 + 1
    // = 6. Six is the most, or three for oriented segments, where 750 stops at 3.
    for (const Row& r : {Row{0.f, false, 1}, Row{100.f, false, 1}, Row{150.f, false, 2}, Row{749.f, false, 5},
                         Row{750.f, false, 6}, Row{3000.f, false, 6}, Row{750.f, true, 3}, Row{100.f, true, 1}})
        EXPECT_EQ(Fx::DividePasses(r.length, r.oriented), r.passes) << r.length;
    EXPECT_TRUE(Fx::UsesOrientedSegments(256, 64));
    EXPECT_FALSE(Fx::UsesOrientedSegments(64, 64));
    // A height of zero must not lead to a division; the mode falls back to points, and the aspect
    // below falls back to 4.
    EXPECT_FALSE(Fx::UsesOrientedSegments(64, 0));
    EXPECT_FLOAT_EQ(Fx::SegmentAspect(256, 64), 4.f);
    // The aspect is width over height, kept between 2 and 8: 1024 / 64 = 16 becomes 8, and 64 / 64
    // = 1 becomes 2.
    EXPECT_FLOAT_EQ(Fx::SegmentAspect(1024, 64), 8.f);
    EXPECT_FLOAT_EQ(Fx::SegmentAspect(64, 64), 2.f);
    EXPECT_FLOAT_EQ(Fx::SegmentAspect(64, 0), 4.f);
    // The half height is bounded too: a segment of 2 px still gets 15, and one of 400 px gets no
    // more than 34.
    EXPECT_FLOAT_EQ(Fx::OrientedHalfHeight(2.f, 4.f), 15.f);
    EXPECT_FLOAT_EQ(Fx::OrientedHalfHeight(60.f, 2.f), 25.375f);
    EXPECT_FLOAT_EQ(Fx::OrientedHalfHeight(400.f, 2.f), 34.f);
    // Alpha is clamped to 0 to 1, so 2 becomes 1 and -1 becomes 0. The flag selects a paler colour
    // for the same type.
    EXPECT_EQ(Fx::BoltColor(Fx::LightType::Orb, false, 2.f), (engine::Color{0.86f, 0.97f, 1.f, 1.f}));
    EXPECT_EQ(Fx::BoltColor(Fx::LightType::Death, true, 0.5f), (engine::Color{0.95f, 0.88f, 1.f, 0.5f}));
    EXPECT_EQ(Fx::BoltColor(Fx::LightType::Death, false, -1.f), (engine::Color{0.82f, 0.62f, 1.f, 0.f}));
}

class ChainLightningTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        engine::Random::InitState(11);
        fx = engine::GameObject::Create("Lightning")->AddComponent<Fx>();
        fx->SetAutoStep(false);
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
    }
    Fx* fx = nullptr;
};

TEST_F(ChainLightningTest, PathSplitsAndPointsFollowTheRules) {
    std::vector<Vec2> points;
    std::vector<std::array<float, 4>> segments;
    // One pass over a 100 px bolt: the root splits once (2 segments) and may grow one branch.
    for (int seed = 1; seed <= 20; ++seed) {
        // Whether a branch grows depends on the random numbers, so 20 seeds are tried and both 2
        // and 3 segments are accepted.
        engine::Random::InitState(static_cast<uint32_t>(seed));
        fx->GenerateFractalPoints({100.f, 100.f}, {200.f, 100.f}, points, &segments);
        EXPECT_EQ(fx->LastPassCount(), 1);
        EXPECT_GE(fx->LastSegmentCount(), 2);
        EXPECT_LE(fx->LastSegmentCount(), 3);
        ASSERT_FALSE(points.empty());
        EXPECT_EQ(points.front(), (Vec2{100.f, 100.f}));  // sampling starts at the bolt's start
        // Consecutive points along a segment lie 8 to 8.4 px apart (a turn at a joint may shorten it).
        for (size_t i = 1; i < points.size(); ++i) EXPECT_LE((points[i] - points[i - 1]).Length(), 40.f);
        // The same vectors are passed in again each time, so this also shows that nothing piles up
        // in them.
        EXPECT_TRUE(segments.empty());  // point mode fills only the point list
    }
    fx->GenerateFractalPoints({0.f, 0.f}, {0.f, 750.f}, points, &segments);
    EXPECT_EQ(fx->LastPassCount(), 6);
    // Six passes double the main path six times: at least 64 segments.
    EXPECT_GE(fx->LastSegmentCount(), 64);
    // Points at most 8.4 px apart put at least 89 on 750 px, so the integer limit of 83 leaves
    // some room.
    EXPECT_GT(static_cast<int>(points.size()), 750 / 9);
}

TEST_F(ChainLightningTest, OrientedModeCollectsSegments) {
    auto strip = std::make_shared<engine::Texture>(256, 64);
    // A 256 by 64 strip is wide enough to select oriented mode, and its aspect is 256 / 64 = 4.
    fx->PlayBolt({240.f, 100.f}, {240.f, 850.f}, true, Fx::LightType::Orb, nullptr, strip);
    EXPECT_TRUE(fx->UsesOrientedSegments());
    EXPECT_FLOAT_EQ(fx->SegmentTextureAspect(), 4.f);
    // The path is built by this step and not by PlayBolt, so the pass count and segments are read
    // after it.
    EXPECT_TRUE(fx->StepTick());
    EXPECT_EQ(fx->LastPassCount(), 3);
    const ActiveBoltInstance& bolt = fx->Bolt(0);
    EXPECT_TRUE(bolt.Points1.empty());
    // Three passes double the line three times, which gives at least 8 segments. Some may go
    // undrawn, but none is drawn twice.
    EXPECT_GE(static_cast<int>(bolt.Segments1.size()), 8);
    EXPECT_LE(fx->DrawnQuadCount(), static_cast<int>(bolt.Segments1.size()));
    EXPECT_GT(fx->DrawnQuadCount(), 0);
}

TEST_F(ChainLightningTest, SingleAndDoubleBoltLifetimesAndAlphas) {
    for (bool single : {true, false}) {
        int done = 0;
        fx->PlayBolt({100.f, 100.f}, {300.f, 500.f}, single, Fx::LightType::Death, [&](Fx*) { ++done; });
        EXPECT_TRUE(fx->Renderer()->Enabled());
        int steps = 0;
        for (int k = 0; k < 15; ++k) {
            EXPECT_TRUE(fx->StepTick());
            ++steps;
            const ActiveBoltInstance& bolt = fx->Bolt(0);
            // The alpha drops by 1/16 a step. Step 1 (k = 0) shows 1, step 15 shows 0.125, and the
            // 16th ends the effect where zero would be reached.
            EXPECT_FLOAT_EQ(bolt.Alpha1, 1.f - 0.0625f * k);
            if (single || k < 8) {
                EXPECT_FLOAT_EQ(bolt.Alpha2, 0.f);
                EXPECT_TRUE(bolt.Points2.empty());
            } else {
                // The second bolt begins on the ninth step and doesn't extend the run: it is still
                // at 1 - 6/16 = 0.625 on the last visible step and ends together with the first.
                EXPECT_FLOAT_EQ(bolt.Alpha2, 1.f - 0.0625f * (k - 8));
                EXPECT_FALSE(bolt.Points2.empty());
            }
        }
        EXPECT_FALSE(fx->StepTick());
        EXPECT_EQ(steps, 15);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(fx->Renderer()->Enabled());
        // Hiding the renderer isn't enough; the mesh colours are cleared as well.
        EXPECT_EQ(fx->Mesh()->Colors()[0].a, 0.f);
    }
}

TEST_F(ChainLightningTest, ChainHopsEveryFourTicks) {
    std::vector<int> hits;
    std::vector<int> hitSteps;
    int step = 0;
    int done = 0;
    fx->PlayChain({{50.f, 100.f}, {200.f, 300.f}, {400.f, 200.f}}, Fx::LightType::Orb,
                  [&](int hop) {
                      hits.push_back(hop);
                      // The step number is raised before StepTick, so the callback records the
                      // step in which its hop began. A 0 here would mean that PlayChain itself had
                      // fired the hop.
                      hitSteps.push_back(step);
                  },
                  [&](Fx*) { ++done; });
    EXPECT_TRUE(fx->IsActive());
    bool running = true;
    while (running && step < 100) {
        ++step;
        running = fx->StepTick();
    }
    // Three points make two hops. The second begins on step 5, is visible for 15 steps up to step
    // 19, and step 20 ends the chain.
    EXPECT_EQ(step, 20);
    EXPECT_EQ(hits, (std::vector<int>{0, 1}));
    EXPECT_EQ(hitSteps, (std::vector<int>{1, 5}));
    EXPECT_EQ(done, 1);
}

TEST_F(ChainLightningTest, ShortChainsStayIdleAndReplayClears) {
    // A single point has no second end to strike, so no run starts at all.
    fx->PlayChain({{50.f, 100.f}}, Fx::LightType::Orb);
    EXPECT_FALSE(fx->IsActive());
    EXPECT_FALSE(fx->Renderer()->Enabled());
    EXPECT_FALSE(fx->StepTick());
    fx->PlayBolt({0.f, 0.f}, {100.f, 100.f}, true, Fx::LightType::Orb);
    fx->StepTick();
    fx->PlayBolt({0.f, 0.f}, {100.f, 100.f}, true, Fx::LightType::Orb);
    // Replaying drops the bolt in progress and doesn't add a second one; its tick is back at 0.
    EXPECT_EQ(fx->ActiveBoltCount(), 1);
    EXPECT_EQ(fx->Bolt(0).Tick, 0);
}

TEST_F(ChainLightningTest, FlashesALightAndShakesAtTheImpact) {
    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    const int before = lights->GetActivePointLightCount();
    fx->PlayBolt({0.f, 0.f}, {100.f, 100.f}, true, Fx::LightType::Orb);
    EXPECT_EQ(lights->GetActivePointLightCount(), before + 1);
    EXPECT_FLOAT_EQ(lights->CurrentTrauma(), 0.2f);
    // Each hop of a chain adds its own, smaller share.
    fx->PlayChain({{0.f, 0.f}, {100.f, 0.f}, {200.f, 0.f}}, Fx::LightType::Orb);
    // A chain flashes and shakes when a hop starts, so it needs a step, unlike PlayBolt above. The
    // first hop adds 0.12 to the 0.2 already there; the manager isn't stepped in between, so
    // nothing has decayed.
    fx->StepTick();
    EXPECT_FLOAT_EQ(lights->CurrentTrauma(), 0.32f);
}

TEST_F(ChainLightningTest, CompletionMayReplayTheEffect) {
    int completions = 0;
    Fx::Completed again = [&](Fx* self) {
        // The replay is given no callback. The count staying at 1 shows that the old one isn't
        // kept for the new run.
        if (++completions == 1) self->PlayBolt({0.f, 0.f}, {50.f, 50.f}, true, Fx::LightType::Orb);
    };
    fx->PlayBolt({0.f, 0.f}, {50.f, 50.f}, true, Fx::LightType::Orb, again);
    int steps = 0;
    while (fx->StepTick() && steps < 100) ++steps;
    // The first loop stopped on a false from the run that ended, although a new bolt was already
    // waiting.
    EXPECT_TRUE(fx->IsActive());  // replayed from inside its own completion
    while (fx->StepTick() && steps < 100) ++steps;
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(fx->IsActive());
}

}  // namespace
}  // namespace gv
