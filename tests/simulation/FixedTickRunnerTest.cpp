/*
 * Turns frame time into fixed ticks of 1/60 s and checks the counts: Update adds a frame's time to
 * an accumulator, runs whole ticks from it and returns how many ran. Speed and a per-frame cap
 * decide how much of the time is spent, and a pause raised inside a tick stops the rest. StepTicks
 * and StepSingleTick take a tick count instead of time.
 */
#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "simulation/FixedTickRunner.h"

namespace gv::test {
namespace {

class FixedTickRunnerTest : public BattleTest {};

constexpr float kTick = 1.f / 60.f;

TEST_F(FixedTickRunnerTest, OneTickPerFrameAtNormalSpeed) {
    FixedTickRunner r;
    int ticks = 0;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Update(kTick, [&] { ++ticks; }), 1);
    EXPECT_EQ(r.TotalTicks(), 3);
    EXPECT_EQ(ticks, 3);
    EXPECT_NEAR(r.InterpolationAlpha(), 0.f, 1e-3f);
}

TEST_F(FixedTickRunnerTest, SpeedAndCaps) {
    GameConfig::SetBattleSpeedMultiplier(2);
    FixedTickRunner r;
    EXPECT_EQ(r.Update(kTick, nullptr), 2);

    FixedTickRunner big;
    // At speed 2 this frame is worth 30 ticks, but the cap here is 8, twice the 4 seen at speed 1.
    EXPECT_EQ(big.Update(0.25f, nullptr), 8);
    EXPECT_FLOAT_EQ(big.Accumulator(), kTick);  // surplus dropped to one tick

    GameConfig::SetBattleSpeedMultiplier(1);
    FixedTickRunner slowFrame;
    EXPECT_EQ(slowFrame.Update(0.1f, nullptr), 4);
    // Six ticks' worth came in and four ran; the two left over, about 0.033 s, are kept for later.
    EXPECT_NEAR(slowFrame.Accumulator(), 0.1f - 4 * kTick, 1e-6f);

    FixedTickRunner hugeFrame;
    EXPECT_EQ(hugeFrame.Update(0.5f, nullptr), 4);
    EXPECT_FLOAT_EQ(hugeFrame.Accumulator(), kTick);

    FixedTickRunner none;
    EXPECT_EQ(none.Update(0.f, nullptr), 0);
    EXPECT_EQ(none.Update(-1.f, nullptr), 0);
    EXPECT_EQ(none.Accumulator(), 0.f);
}

TEST_F(FixedTickRunnerTest, PausingFromATick) {
    FixedTickRunner r;
    int n = 0;
    // The extra millisecond keeps float rounding from costing the fourth tick, so only the pause
    // can end the loop at 2.
    EXPECT_EQ(r.Update(4 * kTick + 0.001f, [&] {
        if (++n == 2) r.SetPaused(true);
    }), 2);
    EXPECT_EQ(r.Accumulator(), 0.f);
    EXPECT_EQ(r.Update(kTick, nullptr), 0);

    FixedTickRunner s;
    int m = 0;
    s.StepTicks(10, [&] {
        if (++m == 3) s.SetPaused(true);
    });
    EXPECT_EQ(m, 3);
    // Single steps still run while paused: 3 + 1 = 4.
    s.StepSingleTick(nullptr);
    EXPECT_EQ(s.TotalTicks(), 4);
}

TEST_F(FixedTickRunnerTest, ResetAndFallbacks) {
    FixedTickRunner r(0.f, -1);
    EXPECT_FLOAT_EQ(r.FixedTickDt(), kTick);
    EXPECT_EQ(r.MaxTicksPerFrame(), 4);
    r.Reset(1234);
    int64_t seen = 0;
    r.OnFixedTick.Subscribe([&](int64_t t) { seen = t; });
    r.StepSingleTick(nullptr);
    EXPECT_EQ(seen, 1235);
}

}  // namespace
}  // namespace gv::test
