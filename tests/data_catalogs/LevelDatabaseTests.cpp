/*
 * Tests of level records and the level database. Records are checked for the map and wave ids they
 * resolve to and for the biome ranges behind campaign and challenge levels. The database is loaded
 * from a fixture, queried by id and by kind, then changed in two ways: by an orb balance overlay
 * that writes into existing records, and by direct pushes to its public list, which later lookups
 * must notice.
 */
#include <gtest/gtest.h>

#include "CatalogFixtures.h"
#include "data/LevelDatabaseSO.h"
#include "../support/LogCapture.h"

namespace gv {
namespace {

using test::ReadCatalogFixture;

// Builds a record with just the fields that id resolution reads. Empty map and wave ids mean that
// the record has to derive them from its level id and biome.
std::shared_ptr<LevelEntry> Level(std::string id, int biome, std::string mapFileId = "", std::string waveConfigId = "") {
    auto e = std::make_shared<LevelEntry>();
    e->levelId = std::move(id);
    e->biomeType = biome;
    e->mapFileId = std::move(mapFileId);
    e->waveConfigId = std::move(waveConfigId);
    return e;
}

TEST(LevelEntryTest, ResolvedMapAndWaveIds) {
    struct Case {
        std::string levelId;
        int biome;
        std::string mapFileId, waveConfigId, expectedMap, expectedWaves;
    };
    // Explicit ids win. Without them, a challenge biome (4 to 7) drops the trailing number for the
    // map, so "ch_d_2" gives "ch_d", and takes the shared waves "ch_f_1". In biome 3, "v_4" and
    // "v_5" share "v_3456" while "v_2" keeps its own id.
    const Case cases[] = {
        {"ch_d_2", 6, "", "", "ch_d", "ch_f_1"},
        {"ch_f_1", 4, "", "", "ch_f", "ch_f_1"},
        {"ch_i_2", 5, "", "", "ch_i", "ch_f_1"},
        {"ch_u", 7, "", "", "ch_u", "ch_f_1"},
        {"v_5", 3, "", "", "v_5", "v_3456"},
        {"v_2", 3, "", "", "v_2", "v_2"},
        {"a_3", 2, "", "", "a_3", "a_3"},
        {"ch_d_1", 6, "h_2", "w_9", "h_2", "w_9"},
        {"v_4", 3, "h_2", "", "h_2", "v_3456"},
        // An id that looks like a trial but is not one by biome keeps its own waves.
        {"ch_x", 1, "", "", "ch_x", "ch_x"},
    };
    for (const auto& c : cases) {
        auto e = Level(c.levelId, c.biome, c.mapFileId, c.waveConfigId);
        EXPECT_EQ(e->ResolvedMapId(), c.expectedMap) << c.levelId;
        EXPECT_EQ(e->ResolvedWaveConfigId(), c.expectedWaves) << c.levelId;
    }
}

TEST(LevelEntryTest, BiomePredicates) {
    LevelEntry e;
    // The loop runs one step past both ends of the ranges, so 0 and 8 must be neither campaign nor
    // challenge.
    for (int biome = 0; biome <= 8; ++biome) {
        e.biomeType = biome;
        EXPECT_EQ(e.IsCampaign(), biome >= 1 && biome <= 3) << biome;
        EXPECT_EQ(e.IsChallenge(), biome >= 4 && biome <= 7) << biome;
    }
    e.biomeType = 6;
    EXPECT_TRUE(e.IsDeathChallenge());
    EXPECT_FALSE(e.IsIceChallenge());
}

TEST(LevelDatabaseTest, LoadsFixtureWithDefaultsForAbsentKeys) {
    LevelDatabaseSO db;
    test::LogCapture log;
    ASSERT_TRUE(db.LoadFromJson(ReadCatalogFixture("levels_desc.json")));
    // Absent keys are normal input: they take defaults without a warning.
    EXPECT_EQ(log.Warnings(), 0);
    ASSERT_EQ(db.levels.size(), 5u);

    auto h1 = db.Get("h_1");
    ASSERT_NE(h1, nullptr);
    EXPECT_EQ(h1->nameKey, "level_h_1");
    EXPECT_EQ(h1->WavesCount(), 5);
    EXPECT_EQ(h1->WaveGeneratorType(), 2);  // absent: the default
    EXPECT_EQ(db.Get("v_5")->WaveGeneratorType(), 1);
    // The map id here comes from the fixture's record; derived from the level id alone it would be
    // "v_5".
    EXPECT_EQ(db.Get("v_5")->ResolvedMapId(), "h_2");
    EXPECT_EQ(db.Get("a_1")->dependencyLevelId, "h_6");

    EXPECT_EQ(db.Get(""), nullptr);
    EXPECT_EQ(db.Get("H_1"), nullptr);  // keys are case-sensitive
    EXPECT_EQ(db.Get("x_1"), nullptr);
}

TEST(LevelDatabaseTest, CampaignAndChallengeListsKeepListOrder) {
    LevelDatabaseSO db;
    ASSERT_TRUE(db.LoadFromJson(ReadCatalogFixture("levels_desc.json")));
    auto campaign = db.GetCampaignLevels();
    auto trials = db.GetChallengeLevels();
    ASSERT_EQ(campaign.size(), 3u);
    // The order is that of the list, not of the ids: "a_1" stays between "h_1" and "v_5".
    EXPECT_EQ(campaign[0]->levelId, "h_1");
    EXPECT_EQ(campaign[1]->levelId, "a_1");
    EXPECT_EQ(campaign[2]->levelId, "v_5");
    ASSERT_EQ(trials.size(), 2u);
    EXPECT_EQ(trials[0]->levelId, "ch_i_2");
    EXPECT_EQ(trials[1]->levelId, "ch_u");
}

TEST(LevelDatabaseTest, OrbBalanceOverlayReplacesKnownLevelsOnly) {
    LevelDatabaseSO db;
    ASSERT_TRUE(db.LoadFromJson(ReadCatalogFixture("levels_desc.json")));
    auto a1 = db.Get("a_1");  // looked up before the overlay: the same record changes
    ASSERT_TRUE(db.ApplyOrbBalanceJson(ReadCatalogFixture("orb_level_balance.json")));

    EXPECT_EQ(a1->orbPrice, 40);
    EXPECT_EQ(db.Get("a_1")->orbPrice, 40);
    EXPECT_EQ(db.Get("a_1")->orbReward, 7);
    EXPECT_EQ(db.Get("a_1")->maxDroppedOrbs, 2);
    // The later entry for the same level wins, all three values together.
    EXPECT_EQ(db.Get("h_1")->orbPrice, 2);
    EXPECT_EQ(db.Get("h_1")->orbReward, 4);
    // The unknown level is not added.
    EXPECT_EQ(db.Get("zz_9"), nullptr);
    EXPECT_EQ(db.levels.size(), 5u);
}

TEST(LevelDatabaseTest, BadOverlayLeavesLevelsUnchanged) {
    LevelDatabaseSO db;
    ASSERT_TRUE(db.LoadFromJson(ReadCatalogFixture("levels_desc.json")));
    test::LogCapture log;
    // The first entry is valid and would set the price to 40; the second has a number for its
    // level id. The price staying at 3 shows that an overlay is applied as a whole or not at all.
    EXPECT_FALSE(db.ApplyOrbBalanceJson(R"({"entries": [{"levelId": "a_1", "orbPrice": 40}, {"levelId": 5}]})"));
    EXPECT_EQ(log.Warnings("RawData/orb_level_balance"), 1);
    EXPECT_EQ(db.Get("a_1")->orbPrice, 3);
    // An overlay without entries is valid and changes nothing, unlike a full load, where a text
    // without entries empties its catalog.
    EXPECT_TRUE(db.ApplyOrbBalanceJson("{}"));
    EXPECT_EQ(db.Get("a_1")->orbPrice, 3);
}

TEST(LevelDatabaseTest, ReindexesWhenTheListChanges) {
    LevelDatabaseSO db;
    db.levels.push_back(Level("h_1", 1));
    // This lookup matters for the next step: it makes the database answer once before the list
    // grows, so a stale index would show up as a miss for "h_2".
    EXPECT_NE(db.Get("h_1"), nullptr);

    db.levels.push_back(Level("h_2", 1));
    EXPECT_NE(db.Get("h_2"), nullptr);

    // A duplicate and an unnamed record: answers stay right, the later duplicate wins.
    auto second = Level("h_1", 2);
    db.levels.push_back(second);
    db.levels.push_back(Level("", 1));
    db.levels.push_back(nullptr);
    EXPECT_EQ(db.Get("h_1"), second);
    db.levels.push_back(Level("h_3", 1));
    EXPECT_NE(db.Get("h_3"), nullptr);
    // The five are both "h_1" records, "h_2", the unnamed one and "h_3". Duplicates and empty ids
    // are dropped from lookups by id, not from the lists.
    EXPECT_EQ(db.GetCampaignLevels().size(), 5u);  // nulls are left out
}

}  // namespace
}  // namespace gv
