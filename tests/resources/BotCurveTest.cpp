// The difficulty curve with the scripted player and a new game's spells (the
// first fire spell at level 1): the first level is won, a late one is lost.
#include <gtest/gtest.h>

#include "core/GameConfig.h"
#include "core/RealSize.h"
#include "engine/platform/Resources.h"
#include "levels/HeadlessBattle.h"

namespace gv::test {
namespace {

class BotCurveTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        GameConfig::ResetForTests();
        Catalogs = BattleCatalogs::LoadFromResources();
    }
    void TearDown() override {
        RealSizeManager::Clear();
        GameConfig::ResetForTests();
        engine::Resources::SetRoot("");
    }

    HeadlessBattleResult Play(const std::string& level, int64_t seed) {
        HeadlessBattle battle(Catalogs, level, GameMode::Normal, seed, true, nullptr);
        battle.RunUntil(60LL * 60 * 30);  // half an hour of battle time
        return battle.Result();
    }

    BattleCatalogs Catalogs;
};

TEST_F(BotCurveTest, NewPlayerWinsTheFirstLevelAndLosesTheLastOne) {
    for (int64_t seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        const HeadlessBattleResult first = Play("h_1", seed);
        EXPECT_TRUE(first.Ended);
        EXPECT_TRUE(first.Victory);
        EXPECT_EQ(first.TowersLost, 0);
        const HeadlessBattleResult last = Play("v_6", seed);
        EXPECT_TRUE(last.Ended);
        EXPECT_FALSE(last.Victory);
    }
}

}  // namespace
}  // namespace gv::test
