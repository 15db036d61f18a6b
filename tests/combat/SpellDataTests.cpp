// The bundled spell balance: complete level chains, and level 1 of every spell
// playing exactly like the built-in numbers of the battle rules.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "../support/FakeBattleServices.h"
#include "combat/PassiveSkillCalculator.h"
#include "data/SpellDatabaseSO.h"

namespace gv::test {
namespace {

// Loads the catalog again for each test. A failed assertion in SetUp keeps the test body from
// running, so the tests can rely on a parsed database.
class SpellDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource directory is a string macro supplied by the build.
        std::ifstream in(std::string(GLV_RESOURCES_DIR) + "/RawData/spells_desc.json");
        ASSERT_TRUE(in.good());
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(db.LoadFromJson(text.str()));
    }
    SpellDatabaseSO db;
};

TEST_F(SpellDataTest, EverySpellAndTalentHasAnUnbrokenLevelChain) {
    // Highest level found for each pair of school and spell type.
    std::map<std::pair<int, int>, int> maxLevel;
    for (const auto& row : db.levels) {
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->descKey.empty());
        // A pair seen for the first time starts at 0, so any positive level replaces it.
        auto& m = maxLevel[{row->school, row->spellType}];
        m = std::max(m, row->level);
    }
    // Three schools with five spells each and eight talents under school 4, 23 pairs in all. A new
    // spell or talent in the data has to be added here as well.
    std::vector<std::pair<int, int>> expected;
    for (int school = 1; school <= 3; ++school)
        for (int type : {1, 2, 11, 12, 13}) expected.emplace_back(school, type);
    for (int talent = 1; talent <= 8; ++talent) expected.emplace_back(4, talent);
    // Equal sizes, together with the check that each expected pair is present, rule out extra
    // pairs in the data.
    ASSERT_EQ(maxLevel.size(), expected.size());
    for (const auto& key : expected) {
        // Has to come before the lookup below, since indexing a map inserts a missing key.
        ASSERT_TRUE(maxLevel.count(key)) << key.first << "/" << key.second;
        const int top = maxLevel[key];
        // Below any valid requirement, so level 1 may ask for hero level 0. Later levels may
        // repeat the requirement but not lower it.
        int previousReq = -1;
        // Looks up each level on its own, because the maximum alone would hide a gap: rows 1 and 3
        // would still give a top of 3.
        for (int level = 1; level <= top; ++level) {
            const auto row = db.GetSpellLevel(key.first, key.second, level);
            ASSERT_NE(row, nullptr) << key.first << "/" << key.second << " level " << level;
            // True on each level but the last.
            EXPECT_EQ(row->canBeUpgraded, level < top);
            EXPECT_GE(row->reqHeroLevel, previousReq);
            previousReq = row->reqHeroLevel;
            if (level < top) {
                // Fails only for spells of schools 1 to 3 whose next-level text is empty; talents
                // may leave it out.
                EXPECT_FALSE(row->nextLvlDesc1.empty() && key.first != 4);
            }
        }
        // The top level stated by the base row has to match the rows that exist.
        EXPECT_EQ(db.GetBaseSpell(key.first, key.second)->maxLevel, top);
    }
}

TEST_F(SpellDataTest, LevelOneMatchesTheBuiltInNumbers) {
    // Learns the fifteen castable spells at level 1 and sets no talent, so talent bonuses stay out
    // of the comparison.
    FakeProgress everything;
    for (int school = 1; school <= 3; ++school)
        for (int type : {1, 2, 11, 12, 13}) everything.SetLevel(static_cast<MagicSchool>(school), type, 1);
    // Both calculators share the same progress and differ only in the catalog, so a difference
    // between them comes from the data.
    PassiveSkillCalculator withData(&db, &everything, nullptr, nullptr);
    PassiveSkillCalculator builtIn(nullptr, &everything, nullptr, nullptr);
    struct Case {
        const char* name;
        // The lambdas capture nothing and so convert to plain function pointers. Tick counts and
        // percentages are cast to float to let one loop compare them all.
        float (*get)(const PassiveSkillCalculator&);
    } cases[] = {
        {"fireball", [](const PassiveSkillCalculator& c) { return c.GetFireballDamage(); }},
        {"meteor", [](const PassiveSkillCalculator& c) { return c.GetMeteorDamage(); }},
        {"burn", [](const PassiveSkillCalculator& c) { return c.GetBurnTotalDamage(); }},
        {"rain", [](const PassiveSkillCalculator& c) { return c.GetFireRainMeteorDamage(); }},
        {"napalm", [](const PassiveSkillCalculator& c) { return c.GetNapalmPerParticleTickDamage(); }},
        {"ice ball", [](const PassiveSkillCalculator& c) { return c.GetIceballDamage(); }},
        {"blizzard", [](const PassiveSkillCalculator& c) { return c.GetBlizzardPerParticleTickDamage(); }},
        {"soul", [](const PassiveSkillCalculator& c) { return c.GetSoulOfIceDamage(); }},
        {"death shot", [](const PassiveSkillCalculator& c) { return c.GetDeathShootDamage(); }},
        {"spirit", [](const PassiveSkillCalculator& c) { return c.GetDeathSpiritDamage(); }},
        {"napalm mana", [](const PassiveSkillCalculator& c) { return c.GetNapalmManaPerParticle(); }},
        {"blizzard mana", [](const PassiveSkillCalculator& c) { return c.GetBlizzardManaPerParticle(); }},
        {"rain delay", [](const PassiveSkillCalculator& c) { return float(c.GetFireRainSpawnDelayTicks()); }},
        {"tower life", [](const PassiveSkillCalculator& c) { return float(c.GetIceTowerLifetimeTicks()); }},
        {"shield life", [](const PassiveSkillCalculator& c) { return float(c.GetIceShieldDurationTicks()); }},
        {"shield cut", [](const PassiveSkillCalculator& c) { return c.GetIceShieldDamageReductionFraction(); }},
        {"shield regen", [](const PassiveSkillCalculator& c) { return c.GetIceShieldRegenPerTick(); }},
        {"shot lich", [](const PassiveSkillCalculator& c) { return float(c.GetDeathShootLichChancePercent()); }},
        {"spirit lich", [](const PassiveSkillCalculator& c) { return float(c.GetDeathSpiritLichChancePercent()); }},
        {"dead land", [](const PassiveSkillCalculator& c) { return float(c.GetDeadLandDurationTicks()); }},
    };
    // An absolute tolerance, which makes this a loose check for the very small per-tick values.
    for (const auto& c : cases) EXPECT_NEAR(c.get(withData), c.get(builtIn), 1e-6f) << c.name;
    int count = 0, countBuiltIn = 0;
    // Boss is only a start value; the calls are expected to overwrite it on both sides.
    LichTier tier = LichTier::Boss, tierBuiltIn = LichTier::Boss;
    withData.GetDeadArmyParams(count, tier);
    builtIn.GetDeadArmyParams(countBuiltIn, tierBuiltIn);
    EXPECT_EQ(count, countBuiltIn);
    EXPECT_EQ(tier, tierBuiltIn);
    // These multipliers depend on battle state, so both calculators get the same flags and the
    // same channel factor. Left off, the buffs would not enter the results and the rows behind
    // them would go unchecked.
    withData.IsDeadLandActive = builtIn.IsDeadLandActive = true;
    EXPECT_FLOAT_EQ(withData.GetDeadLandMultiplier(), builtIn.GetDeadLandMultiplier());
    withData.IsLichPowerBuffEnabled = builtIn.IsLichPowerBuffEnabled = true;
    withData.LichPowerChannelFactor = builtIn.LichPowerChannelFactor = 1.f;
    EXPECT_FLOAT_EQ(withData.GetLichPowerMultiplier(), builtIn.GetLichPowerMultiplier());

    // Casting costs: flicks 1, ultimates 10 with an 1800-tick cooldown.
    for (int school = 1; school <= 3; ++school) {
        EXPECT_FLOAT_EQ(db.GetSpellLevel(school, 1, 1)->manaCost, 1.f);
        // The same cost and cooldown that the cast manager uses for an ultimate whose row names
        // none.
        for (int type : {11, 12, 13}) {
            EXPECT_FLOAT_EQ(db.GetSpellLevel(school, type, 1)->manaCost, 10.f);
            EXPECT_EQ(db.GetSpellLevel(school, type, 1)->cooldownFrames, 1800);
        }
    }
}

TEST_F(SpellDataTest, TalentRowsCarryTheTalentTables) {
    // Starts empty and is changed inside the loops; both calculators read it live, so they need
    // not be rebuilt for each level.
    FakeProgress talents;
    PassiveSkillCalculator withData(&db, &talents, nullptr, nullptr);
    PassiveSkillCalculator builtIn(nullptr, &talents, nullptr, nullptr);
    // Starts at 2, so talent 1 is not compared here.
    for (int talent = 2; talent <= 8; ++talent) {
        // The number of levels comes from the data, so added rows are compared without a change to
        // this test.
        const int top = db.GetBaseSpell(4, talent)->maxLevel;
        for (int level = 1; level <= top; ++level) {
            // One talent is raised at a time but each getter is compared, so a row that affects
            // the wrong value shows up as well.
            talents.SetLevel(MagicSchool::Passive, talent, level);
            EXPECT_FLOAT_EQ(withData.GetFireAndIceMultiplier(), builtIn.GetFireAndIceMultiplier());
            EXPECT_FLOAT_EQ(withData.GetPowerControlMultiplier(), builtIn.GetPowerControlMultiplier());
            EXPECT_FLOAT_EQ(withData.GetGlobalDamageMultiplier(), builtIn.GetGlobalDamageMultiplier());
            EXPECT_FLOAT_EQ(withData.GetSlowFactorS(), builtIn.GetSlowFactorS());
            EXPECT_FLOAT_EQ(withData.GetTowerMaxHp(), builtIn.GetTowerMaxHp());
            EXPECT_EQ(withData.GetNecromancerChanceBonus(), builtIn.GetNecromancerChanceBonus());
            EXPECT_FLOAT_EQ(withData.GetDarkLordLichMultiplier(), builtIn.GetDarkLordLichMultiplier());
        }
        // Without this the previous talent would stay at its top level and mix into the next
        // comparison.
        talents.Levels.clear();
    }
}

}  // namespace
}  // namespace gv::test
