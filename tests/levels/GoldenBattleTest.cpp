// Golden battles: level, mode, seed and the scripted player fix every tick, so the result
// line and a hash of a mid-battle snapshot must stay exactly as written here. A change that
// alters what happens in a battle (a performance rewrite must not) shows up as a mismatch;
// when a rule really changes, update the figures in the same commit and say why.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/PathfinderGBFS.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Json.h"
#include "levels/BattleSession.h"
#include "levels/HeadlessBattle.h"

namespace {

using namespace gv;

struct GoldenCase {
    const char* Level;
    GameMode Mode;
    int64_t Seed;
    int64_t SnapshotTick;
    const char* ResultLine;
    const char* SnapshotHash;  // first 16 hex digits of SHA-256 over the snapshot's JSON text
};

const GoldenCase kCases[] = {
#include "GoldenBattleFigures.inc"
};

TEST(GoldenBattleTest, ResultLinesAndMidBattleSnapshotsStayTheSame) {
    const BattleCatalogs catalogs = BattleCatalogs::LoadFromResources();
    for (const GoldenCase& c : kCases) {
        HeadlessBattle battle(catalogs, c.Level, c.Mode, c.Seed, true, nullptr);
        battle.RunUntil(c.SnapshotTick);
        const std::string hash = engine::Sha256Hex(engine::JsonToText(battle.CaptureSnapshot())).substr(0, 16);
        battle.RunUntil(200000);
        const std::string line = battle.Result().ToJsonLine();
        // Printed in the figures' own form, so a deliberate change is copied back in one step.
        std::printf("    {\"%s\", GameMode::%s, %lld, %lld,\n     R\"(%s)\",\n     \"%s\"},\n", c.Level,
                    c.Mode == GameMode::Normal ? "Normal" : "Elemental", static_cast<long long>(c.Seed),
                    static_cast<long long>(c.SnapshotTick), line.c_str(), hash.c_str());
        const char* why = "; if the battle rules or data changed on purpose, copy the printed figures into "
                          "tests/levels/GoldenBattleFigures.inc and say why in the commit";
        EXPECT_EQ(line, c.ResultLine) << c.Level << " seed " << c.Seed << why;
        EXPECT_EQ(hash, c.SnapshotHash) << c.Level << " seed " << c.Seed << why;
    }
}

// The path finder may drop paths that no target holder could have changed and plan them
// again later; with room for only two such paths it drops them all the time, and every
// battle must still play out exactly as recorded.
TEST(GoldenBattleTest, APathCacheThatForgetsAtOncePlaysTheSameBattles) {
    const BattleCatalogs catalogs = BattleCatalogs::LoadFromResources();
    for (const GoldenCase& c : kCases) {
        HeadlessBattle battle(catalogs, c.Level, c.Mode, c.Seed, true, nullptr);
        battle.Session().Pathfinder->SetEvictableLimit(2);
        battle.RunUntil(c.SnapshotTick);
        const std::string hash = engine::Sha256Hex(engine::JsonToText(battle.CaptureSnapshot())).substr(0, 16);
        battle.RunUntil(200000);
        EXPECT_EQ(battle.Result().ToJsonLine(), c.ResultLine) << c.Level << " seed " << c.Seed;
        EXPECT_EQ(hash, c.SnapshotHash) << c.Level << " seed " << c.Seed;
    }
}

// The tool takes any seed from 0 to the largest 64-bit number: one 2^32 above a golden
// battle's seed plays a battle of its own, and the result names the seed it was given.
TEST(GoldenBattleTest, ASeedAboveThirtyTwoBitsPlaysItsOwnBattle) {
    const BattleCatalogs catalogs = BattleCatalogs::LoadFromResources();
    const GoldenCase& golden = kCases[1];  // h_3, whose battle turns on the draws (h_1's does not)
    ASSERT_STREQ(golden.Level, "h_3");
    const int64_t seed = golden.Seed + (int64_t{1} << 32);
    HeadlessBattle battle(catalogs, golden.Level, golden.Mode, seed, true, nullptr);
    battle.RunUntil(golden.SnapshotTick);
    EXPECT_NE(engine::Sha256Hex(engine::JsonToText(battle.CaptureSnapshot())).substr(0, 16), golden.SnapshotHash)
        << "seed " << seed << " plays the battle of seed " << golden.Seed;
    EXPECT_EQ(battle.Result().Seed, seed);
}

}  // namespace
