#pragma once
// A battle test over the small "t_1" level of the test data: its level table, map and
// waves, with the built-in spells. Enough for a whole headless battle or a session.
#include <memory>

#include <gtest/gtest.h>

#include "data/CatalogBuilder.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelMapRegistrySO.h"
#include "data/WaveConfigDatabaseSO.h"
#include "levels/HeadlessBattle.h"
#include "LevelTestSupport.h"
#include "../support/BattleTestSupport.h"

namespace gv::test {

class LevelFixtureTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        catalogs.Levels = std::make_shared<LevelDatabaseSO>();
        ASSERT_TRUE(catalogs.Levels->LoadFromJson(ReadLevelFixture("levels_desc.json")));
        catalogs.Maps = std::make_shared<LevelMapRegistrySO>();
        ASSERT_TRUE(catalogs.Maps->AddFromJson(ReadLevelFixture("t_1.json"), "t_1"));
        catalogs.Maps->RebuildIndex();
        catalogs.Waves = std::make_shared<WaveConfigDatabaseSO>();
        catalogs.Waves->waves.push_back(WaveConfigEntry::FromJson(ReadLevelFixture("t_1_waves.json"), "t_1_waves"));
        catalogs.Waves->RebuildIndex();
        catalogs.Spells = CatalogBuilder::BuildSpellDatabase();
    }

    BattleCatalogs catalogs;
};

}  // namespace gv::test
