#pragma once
// Plays the campaign in order with one profile, as a player would: each level up to
// a number of attempts with the scripted player, each result applied through the
// progress service as the game applies it, and the orbs spent on spells and talents
// between battles by a simple priority. The battles are fought by the scripted player,
// or by the human-limited one, which learns each gesture from its guide card as the
// profile is shown them. Used by glintvane-battle --campaign and the difficulty-curve
// tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "levels/HeadlessBattle.h"

namespace gv {

class ProgressService;
class SaveService;
class LocalLeaderboardConfigSO;
class LocalChallengeRankService;
class HelpManager;

struct CampaignLevelReport {
    std::string Level;
    int32_t Attempts = 0;
    bool Victory = false;
    int32_t WaveReached = 0;   // in the last attempt
    int32_t TotalWaves = 0;
    int32_t HousesLost = 0;    // in the last attempt
    int32_t OrbsEarned = 0;    // over every attempt: first-clear reward and orbs kept
    int32_t OrbsSpent = 0;     // fired from the wells and paid for upgrades
    int32_t HeroLevel = 0;     // after the level
    std::vector<std::string> Upgrades;  // "school.type:level" bought before the attempts

    std::string ToJsonLine() const;
};

struct TrialReport {
    std::string Level;
    int32_t Attempts = 0;
    int32_t WaveReached = 0;   // the best of the attempts
    int32_t Rank = 0;  // RankType: 0 none, 1 disciple, 2 adept, 3 wizard, 4 archmage

    std::string ToJsonLine() const;
};

struct CampaignOptions {
    int64_t Seed = 1;
    int32_t MaxAttempts = 3;
    bool Bot = true;          // false: nobody touches the battle
    bool Human = false;       // with Bot: the human-limited player instead of the scripted one
    bool BuyUpgrades = true;  // false: the new game's spells throughout
    int64_t MaxTicksPerBattle = 60LL * 60 * 30;
    int32_t MaxLevels = 0;    // stop after this many levels; 0 plays them all
};

class CampaignRunner {
public:
    CampaignRunner(const BattleCatalogs& catalogs, CampaignOptions options);
    ~CampaignRunner();

    // The campaign levels in the order the world map opens them (trials excluded).
    std::vector<std::string> CampaignLevels() const;

    // Plays until a level is lost MaxAttempts times or the campaign is cleared;
    // onLevel (when set) hears each level's report as it is made.
    std::vector<CampaignLevelReport> Run(const std::function<void(const CampaignLevelReport&)>& onLevel = {});

    ProgressService& Progress() { return *_progress; }

    // Plays every challenge trial with the profile as it stands, each up to MaxAttempts
    // times until the second rank, and submits each result as the game does; the rank
    // follows the best waves reached.
    std::vector<TrialReport> PlayTrials();

    // One JSON line per level and per trial, then a summary line; 0 when the campaign
    // was cleared.
    static int RunAndPrint(const BattleCatalogs& catalogs, int64_t seed, bool human = false);

    // Spends the wallet on upgrades, most useful first, until nothing more is affordable.
    std::vector<std::string> BuyUpgrades();

private:
    // Fights a battle to its end or the tick limit with the player the options name.
    void Fight(HeadlessBattle& battle, int64_t seed);

    const BattleCatalogs& _catalogs;
    CampaignOptions _options;
    std::unique_ptr<class MemoryFileSystem> _files;
    std::unique_ptr<SaveService> _save;
    std::unique_ptr<LocalLeaderboardConfigSO> _rivals;
    std::unique_ptr<LocalChallengeRankService> _ranks;
    std::unique_ptr<ProgressService> _progress;
    std::unique_ptr<HelpManager> _help;
};

}  // namespace gv
