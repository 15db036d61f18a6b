/*
 * Tests of the spell database, which holds one row per school, spell type and level. From those
 * rows it derives one summary per spell with its highest level, an ultimate flag and an icon key.
 * Rows and summaries are then found by keys packed from the numbers. Loading from text builds the
 * summaries too; tests that fill the rows by hand must call the populate step themselves before
 * they ask for a summary.
 */
#include <gtest/gtest.h>

#include "data/SpellDatabaseSO.h"

namespace gv {
namespace {

std::shared_ptr<SpellLevelEntry> Row(int school, int type, int level) {
    auto r = std::make_shared<SpellLevelEntry>();
    r->school = school;
    r->spellType = type;
    r->level = level;
    return r;
}

TEST(SpellDatabaseTest, SummariesFromRowsInFirstAppearanceOrder) {
    SpellDatabaseSO db;
    // Seven items give four spells: (1,1), (4,8), (3,12) and (0,1), in the order in which each is
    // first seen. Level 3 of the first spell comes before its level 2, so the highest level cannot
    // simply be the last one read. The null row is skipped.
    db.levels = {Row(1, 1, 1), Row(4, 8, 1), Row(1, 1, 3), nullptr, Row(3, 12, 1), Row(1, 1, 2), Row(0, 1, 1)};
    db.PopulateBaseSpellsFromLevels();
    ASSERT_EQ(db.baseSpells.size(), 4u);

    const auto& fire = db.baseSpells[0];
    EXPECT_EQ(fire->school, 1);
    EXPECT_EQ(fire->maxLevel, 3);
    EXPECT_FALSE(fire->isUltimate);
    EXPECT_EQ(fire->iconSpriteKey, "ic_skills_fire_spell1");

    const auto& passive = db.baseSpells[1];
    // Type 8 is above the ordinary low numbers but still not an ultimate; school 4 has its own
    // icon prefix.
    EXPECT_FALSE(passive->isUltimate);
    EXPECT_EQ(passive->iconSpriteKey, "ic_skill_other_s8");

    const auto& deathUlt = db.baseSpells[2];
    EXPECT_TRUE(deathUlt->isUltimate);
    EXPECT_EQ(deathUlt->iconSpriteKey, "ic_skills_death_u2");

    EXPECT_EQ(db.baseSpells[3]->iconSpriteKey, "ic_skills_death_spell1");  // school 0 reads as death
    EXPECT_EQ(db.GetBaseSpell(1, 1), fire);
    EXPECT_EQ(db.GetBaseSpell(2, 1), nullptr);
}

TEST(SpellDatabaseTest, IconKeys) {
    // Types 11 to 13 are ultimates, and the icon number is the type minus 10, so 12 gives "u2".
    // School 7 with type 5 matches no icon set and falls back to the first death spell. School 4
    // keeps the type number as it is.
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{2, 12}, "ic_skills_ice_u2"},     {{1, 2}, "ic_skills_fire_spell2"}, {{2, 11}, "ic_skills_ice_u1"},
        {{3, 13}, "ic_skills_death_u3"},   {{7, 5}, "ic_skills_death_spell1"}, {{4, 3}, "ic_skill_other_s3"},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(SpellDatabaseSO::ResolveSpellIconKey(key.first, key.second), expected);
    }
}

TEST(SpellDatabaseTest, LevelLookupsAndReindexing) {
    SpellDatabaseSO db;
    db.levels = {Row(1, 1, 0), Row(1, 1, 1)};
    db.PopulateBaseSpellsFromLevels();
    EXPECT_EQ(db.GetSpellLevel(1, 1, 0), nullptr);  // level 0 is never looked up
    EXPECT_EQ(db.GetSpellLevel(1, 1, 1), db.levels[1]);
    EXPECT_EQ(db.GetSpellLevel(1, 1, 2), nullptr);

    auto added = Row(1, 1, 2);
    db.levels.push_back(added);
    // The new row is found without another populate call, so row lookups follow the list itself.
    EXPECT_EQ(db.GetSpellLevel(1, 1, 2), added);

    // The two keys hold for spell types and levels below 100.
    EXPECT_EQ(SpellDatabaseSO::GetSpellHash(3, 12), 312);
    EXPECT_EQ(SpellDatabaseSO::GetLevelHash(3, 12, 7), 31207);
}

TEST(SpellDatabaseTest, SchoolSpellsSortedByType) {
    SpellDatabaseSO db;
    // The rows for school 2 come as 11, 2, 1, so the ascending result needs a real sort and not
    // just a reversal of first appearance by luck of two items.
    db.levels = {Row(2, 11, 1), Row(1, 1, 1), Row(2, 2, 1), Row(2, 1, 1)};
    db.PopulateBaseSpellsFromLevels();
    auto ice = db.GetSchoolSpells(2);
    ASSERT_EQ(ice.size(), 3u);
    EXPECT_EQ(ice[0]->spellType, 1);
    EXPECT_EQ(ice[1]->spellType, 2);
    EXPECT_EQ(ice[2]->spellType, 11);
    EXPECT_TRUE(db.GetSchoolSpells(3).empty());
}

TEST(SpellDatabaseTest, LoadsRowsFromText) {
    SpellDatabaseSO db;
    ASSERT_TRUE(db.LoadFromJson(R"({"spells": [
        {"school": 2, "spellType": 2, "level": 1, "reqHeroLevel": 3, "orbsCost": 4, "canBeUpgraded": true,
         "damage": 12.5, "manaCost": 0.25, "cooldownFrames": 90, "nextLvlDesc1": "k +5", "descKey": "d",
         "customData1": 1.5, "hasCustomData1": true},
        {"school": 2, "spellType": 2, "level": 2}
    ]})"));
    auto row = db.GetSpellLevel(2, 2, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->reqHeroLevel, 3);
    EXPECT_EQ(row->orbsCost, 4);
    EXPECT_TRUE(row->canBeUpgraded);
    EXPECT_FLOAT_EQ(row->Dmg(), 12.5f);
    EXPECT_FLOAT_EQ(row->manaCost, 0.25f);
    EXPECT_EQ(row->cooldownFrames, 90);
    EXPECT_EQ(row->nextLvlDesc1, "k +5");
    EXPECT_TRUE(row->hasCustomData1);
    // The flag tells a value that was given from one that is absent, which the number alone could
    // not do if it were zero.
    EXPECT_FALSE(row->hasCustomData2);
    EXPECT_FLOAT_EQ(row->customData1, 1.5f);
    ASSERT_NE(db.GetBaseSpell(2, 2), nullptr);
    // No populate call was made here; the load did it, and it counted the sparse second row as
    // level 2.
    EXPECT_EQ(db.GetBaseSpell(2, 2)->maxLevel, 2);
}

}  // namespace
}  // namespace gv
