/*
 * Stands in for the progress and leaderboard interfaces with answers that come either from public
 * fields the test fills or from fixed constants. Calls that would spend, earn, upgrade or submit
 * leave the fields untouched, so battle code under test cannot shift its own inputs. Spell levels
 * and ranks are looked up in maps, and a missing entry reads as level 0 or RNO.
 */
#pragma once
// Minimal progress and rank services for battle tests: spell levels and ranks are
// whatever the test sets.
#include <map>
#include <string>
#include <utility>

#include "core/ILeaderboardService.h"
#include "core/IProgressService.h"

namespace gv::test {

class FakeProgress : public IProgressService {
public:
    // The school is stored as its integer value, so writer and reader must both cast it the same
    // way to meet on one key.
    std::map<std::pair<int, int>, int> Levels;  // (school, spell type) -> learned level
    int Hero = 0;
    ProfileSaveData ProfileData;

    // Overwrites an earlier level for the same pair and checks no range.
    void SetLevel(MagicSchool school, int spellType, int level) { Levels[{static_cast<int>(school), spellType}] = level; }

    // Hands out the stored object itself, so edits by the code under test last as long as this
    // fake. HeroLevel reads Hero and not this profile, so a test that needs both to agree sets
    // both.
    ProfileSaveData& Profile() override { return ProfileData; }
    int HeroLevel() const override { return Hero; }
    int CurrentExp() const override { return 0; }
    int NextLevelExp() const override { return 0; }
    int LevelExpDiff() const override { return 0; }
    int Orbs() const override { return 0; }
    GameMode ActiveGameMode() const override { return GameMode::Normal; }
    void SetActiveGameMode(GameMode) override {}
    int GetSpellLevel(MagicSchool school, int spellType) const override {
        // Uses find because operator[] would insert an entry and cannot be called in a const
        // method. After SetLevel(school, 2, 3), type 2 gives 3 and an unset type 1 gives 0.
        auto it = Levels.find({static_cast<int>(school), spellType});
        return it == Levels.end() ? 0 : it->second;
    }
    const SpellLevelEntry* GetSpellLevelData(MagicSchool, int) const override { return nullptr; }
    const SpellLevelEntry* GetNextSpellLevelData(MagicSchool, int) const override { return nullptr; }
    bool CanUpgradeSpell(MagicSchool, int, std::string&) const override { return false; }
    bool TryUpgradeSpell(MagicSchool, int) override { return false; }
    int GetUnlockedActiveSchoolCount() const override { return 3; }
    bool IsSchoolUnlocked(MagicSchool) const override { return true; }
    void AddOrbs(int) override {}
    bool TrySpendOrbs(int) override { return false; }
    int AddExp(int) override { return 0; }
    float GetExpBarProgress() const override { return 0.f; }
    bool IsLevelAvailable(std::string_view, GameMode) const override { return true; }
    bool IsLevelCompleted(std::string_view, GameMode) const override { return false; }
    bool IsElementalModeUnlocked() const override { return true; }
    LevelEndRewardsInfo ApplyCampaignBattleResult(std::string_view, GameMode, bool, const LevelStatisticsData*) override {
        return {};
    }
    LevelEndRewardsInfo ApplyChallengeBattleResult(std::string_view, const LevelStatisticsData*) override { return {}; }
};

class FakeLeaderboard : public ILeaderboardService {
public:
    bool Available = true;
    // The transparent std::less<> lets GetRank search with a string_view without building a
    // std::string.
    std::map<std::string, RankType, std::less<>> Ranks;

    bool IsDataAvailable() const override { return Available; }
    RankType SubmitScore(std::string_view, int, bool& isNewBest, RankType& previousRank) override {
        isNewBest = false;
        previousRank = RankType::RNO;
        return RankType::RNO;
    }
    std::vector<LeaderboardRow> GetTopEntries(std::string_view) const override { return {}; }
    RankType GetRank(std::string_view id) const override {
        auto it = Ranks.find(id);
        return it == Ranks.end() ? RankType::RNO : it->second;
    }
    int GetBestWave(std::string_view) const override { return 0; }
    // A multiplier of 1 leaves damage as it is; entries in Ranks do not alter it.
    float GetCombinedDamageMultiplier(MagicSchool) const override { return 1.f; }
    float GetIceTowerBonusMultiplier() const override { return 1.f; }
    float GetIceShieldBonusMultiplier() const override { return 1.f; }
};

}  // namespace gv::test
