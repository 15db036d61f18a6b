/*
 * Exercises the wave configuration catalogue from two sides: records read from a JSON fixture
 * through the database, and entries built by hand or parsed singly. The fixture tests share one
 * loading step and then ask for records by full id, by short id and by level. The hand-built
 * database shows when the id index is built, which matters to code that appends to the list after
 * a lookup.
 */
#include <gtest/gtest.h>

#include "CatalogFixtures.h"
#include "data/WaveConfigDatabaseSO.h"
#include "../support/LogCapture.h"

namespace gv {
namespace {

using test::ReadCatalogFixture;

class WaveConfigDatabaseTest : public ::testing::Test {
protected:
    // A failed assertion here is fatal, so the test bodies do not run against an empty database.
    void SetUp() override { ASSERT_TRUE(db.LoadFromJson(ReadCatalogFixture("all_waves.json"))); }
    WaveConfigDatabaseSO db;
};

TEST_F(WaveConfigDatabaseTest, FindsRecordsWithAndWithoutTheSuffix) {
    auto record = db.Get("a_3_waves");
    ASSERT_NE(record, nullptr);
    // The suffix is added when the id lacks it, so both spellings reach one record. It is not
    // added twice, nor stripped from an id that has it.
    EXPECT_EQ(db.Get("a_3"), record);
    EXPECT_EQ(db.GetForLevel("a_3"), record);
    EXPECT_EQ(db.Get("a_3_waves_waves"), nullptr);
    // A record without the suffix is found under its own id only.
    EXPECT_NE(db.Get("plain"), nullptr);
    EXPECT_EQ(db.Get("plain_waves"), nullptr);
    EXPECT_EQ(db.Get(""), nullptr);
    EXPECT_EQ(db.GetForLevel(""), nullptr);
}

TEST_F(WaveConfigDatabaseTest, SharedConfigurationsForLevels) {
    auto late = db.Get("v_3456_waves");
    auto trials = db.Get("ch_f_1_waves");
    ASSERT_NE(late, nullptr);
    ASSERT_NE(trials, nullptr);
    // Several levels map to one record, compared by pointer. A level next to the range, such as
    // v_2, must not be drawn in.
    for (const char* id : {"v_3", "v_4", "v_5", "v_6"}) EXPECT_EQ(db.GetForLevel(id), late) << id;
    for (const char* id : {"ch_u", "ch_d_2", "ch_f_1"}) EXPECT_EQ(db.GetForLevel(id), trials) << id;
    EXPECT_EQ(db.GetForLevel("v_2"), nullptr);
    // The resolved id of a level without its own configuration agrees with GetForLevel.
    EXPECT_EQ(db.Get("v_3456"), late);
    EXPECT_EQ(db.Get("ch_f_1"), trials);
}

TEST_F(WaveConfigDatabaseTest, ReadsRecordFieldsAndCustomWaves) {
    auto record = db.Get("a_3");
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->hpMultiplier, 1.25f);
    EXPECT_FLOAT_EQ(record->hpMultiplierInc, 0.05f);
    EXPECT_FLOAT_EQ(db.Get("plain")->hpMultiplier, 1.f);  // absent: the default

    const CustomWaveEntry* wave = record->GetCustomWave(2);
    ASSERT_NE(wave, nullptr);
    ASSERT_EQ(wave->spawns.size(), 1u);  // the first of the two waves with index 2
    EXPECT_EQ(wave->spawns[0].monsterType, 2);
    EXPECT_EQ(wave->spawns[0].bossType, 1);
    EXPECT_EQ(wave->spawns[0].count, 3);
    // Wave 4 exists but spawns nothing, while wave 3 is absent: the first gives an entry with an
    // empty list, the second null.
    ASSERT_NE(record->GetCustomWave(4), nullptr);
    EXPECT_TRUE(record->GetCustomWave(4)->spawns.empty());
    EXPECT_EQ(record->GetCustomWave(3), nullptr);
}

TEST(WaveConfigEntryTest, MonsterAndAuraFlags) {
    WaveConfigEntry e;
    // Types 1 and 4 are switched on, 2 and 3 stay off, and the numbers outside the known types, 0
    // and 5, read as disabled.
    e.enableSimple = e.enableMage = true;
    e.heavyAura1 = e.flyAura2 = e.mageAura2 = true;
    EXPECT_TRUE(e.IsMonsterEnabled(1));
    EXPECT_FALSE(e.IsMonsterEnabled(2));
    EXPECT_FALSE(e.IsMonsterEnabled(3));
    EXPECT_TRUE(e.IsMonsterEnabled(4));
    EXPECT_FALSE(e.IsMonsterEnabled(5));
    EXPECT_FALSE(e.IsMonsterEnabled(0));

    // The arguments are monster type, then aura number. Type 2 has its first aura set, and types 3
    // and 4 their second. Aura numbers 0 and 3 are out of range and give false, as do types 1 and
    // 5.
    EXPECT_TRUE(e.IsAuraEnabled(2, 1));
    EXPECT_FALSE(e.IsAuraEnabled(2, 2));
    EXPECT_FALSE(e.IsAuraEnabled(2, 3));
    EXPECT_FALSE(e.IsAuraEnabled(2, 0));
    EXPECT_TRUE(e.IsAuraEnabled(3, 2));
    EXPECT_FALSE(e.IsAuraEnabled(3, 1));
    EXPECT_TRUE(e.IsAuraEnabled(4, 2));
    EXPECT_FALSE(e.IsAuraEnabled(1, 1));
    EXPECT_FALSE(e.IsAuraEnabled(5, 1));
}

TEST(WaveConfigDatabaseIndexTest, RebuildsOnlyWhenMissingOrEmpty) {
    WaveConfigDatabaseSO db;
    EXPECT_EQ(db.Get("h_1"), nullptr);  // built while empty
    auto first = std::make_shared<WaveConfigEntry>();
    first->waveConfigId = "h_1_waves";
    db.waves.push_back(first);
    EXPECT_EQ(db.Get("h_1"), first);  // the empty index is rebuilt

    auto second = std::make_shared<WaveConfigEntry>();
    second->waveConfigId = "h_2_waves";
    db.waves.push_back(second);
    // A filled index is not rebuilt because the count changed.
    EXPECT_EQ(db.Get("h_2"), nullptr);
    // An explicit rebuild is what makes a record appended after the index was filled reachable by
    // id.
    db.RebuildIndex();
    EXPECT_EQ(db.Get("h_2"), second);
}

TEST(WaveConfigEntryTest, PerLevelTextHoldsOneRecord) {
    auto record = WaveConfigEntry::FromJson(R"({"waveConfigId": "h_2_waves", "enableFly": true})", "RawData/Waves/h_2");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsMonsterEnabled(3));
    // The capture starts before the failing parse, so that the warning is counted. A text without
    // an id gives null and one warning that names its source path.
    test::LogCapture log;
    EXPECT_EQ(WaveConfigEntry::FromJson(R"({"enableFly": 1})", "RawData/Waves/h_3"), nullptr);
    EXPECT_EQ(log.Warnings("RawData/Waves/h_3"), 1);
}

}  // namespace
}  // namespace gv
