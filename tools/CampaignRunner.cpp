/*
 * Plays headless battles against one profile held in memory and turns the outcomes into report
 * lines. Run walks the campaign levels: before an attempt it shops through BuyUpgrades, then
 * builds a battle from a derived seed, lets Fight drive it and hands the statistics to the
 * progress service. PlayTrials does the same for the challenge levels but without shopping. Both
 * work on the same progress, rank and help services, so call order matters: trials are fought with
 * whatever Run has earned and bought by then. RunAndPrint joins the two and gives the process its
 * exit code.
 */
#include "CampaignRunner.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "HumanBattlePlayer.h"
#include "combat/CombatConstants.h"
#include "core/LevelStatisticsData.h"
#include "data/LevelDatabaseSO.h"
#include "data/SpellDatabaseSO.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "levels/BattleSession.h"
#include "levels/SpawnWaveSource.h"
#include "services/HelpManager.h"
#include "services/LocalChallengeRankService.h"
#include "services/LocalLeaderboardConfigSO.h"
#include "services/ProgressService.h"
#include "services/SaveService.h"

namespace gv {

// The profile lives in memory: a campaign run touches no save on disk.
class MemoryFileSystem : public engine::FileSystem {
public:
    bool Exists(const std::string& path) override { return _files.count(path) > 0; }
    // Folders are not stored. Every path passes as a directory here and CreateDirectories has
    // nothing to do, so callers can write to a path without preparing it.
    bool IsDirectory(const std::string&) override { return true; }
    bool IsRegularFile(const std::string& path) override { return Exists(path); }
    EntryKind EntryAt(const std::string& path) override { return Exists(path) ? EntryKind::File : EntryKind::None; }
    bool ReadText(const std::string& path, std::string& out) override {
        const auto it = _files.find(path);
        if (it == _files.end()) return false;
        out = it->second;
        return true;
    }
    bool WriteTextDurable(const std::string& path, const std::string& text) override {
        _files[path] = text;
        return true;
    }
    // Replaces whatever is stored at the target and fails only when the source is absent. The text
    // is copied before the erase because the iterator dies with the source entry.
    bool Move(const std::string& from, const std::string& to) override {
        const auto it = _files.find(from);
        if (it == _files.end()) return false;
        _files[to] = it->second;
        _files.erase(from);
        return true;
    }
    bool Rename(const std::string& from, const std::string& to) override { return Move(from, to); }
    bool SyncFolder(const std::string&) override { return true; }
    // Deleting an absent path also counts as success.
    bool Delete(const std::string& path) override {
        _files.erase(path);
        return true;
    }
    bool CreateDirectories(const std::string&) override { return true; }
    bool AtomicReplace(const std::string& path, const std::string& text) override { return WriteTextDurable(path, text); }
    std::vector<std::string> ListFiles(const std::string&) override { return {}; }

private:
    // Whole file texts by exact path string. Paths are not normalised, so two spellings of one
    // path are two files.
    std::map<std::string, std::string> _files;
};

namespace {

// One upgrade the runner may buy, repeatedly if further levels exist: the priority belongs to the
// spell, not to a single level of it.
struct UpgradeChoice {
    MagicSchool School;
    int32_t Type;
    float Weight;  // higher first; the cheaper of two equals first
};

// The fire school carries the campaign: its first spell and its ultimates first, with the
// talents that feed every spell (mana, damage, sturdier houses); the other schools' ultimates
// next, their other spells last.
std::vector<UpgradeChoice> UpgradePriorities() {
    std::vector<UpgradeChoice> out = {
        {MagicSchool::Fire, 1, 5.f},           {MagicSchool::Fire, 11, 4.5f},
        {MagicSchool::Fire, 12, 4.5f},         {MagicSchool::Fire, 13, 4.5f},
        {MagicSchool::Passive, CombatConstants::PassiveDamageMastery, 4.f},
        {MagicSchool::Passive, CombatConstants::PassivePowerControl, 4.f},
        {MagicSchool::Passive, CombatConstants::PassiveArchitect, 3.5f},
        {MagicSchool::Ice, 12, 3.5f},          {MagicSchool::Ice, 11, 3.5f},
        {MagicSchool::Ice, 13, 3.5f},          {MagicSchool::Death, 11, 3.f},
        {MagicSchool::Death, 12, 3.f},         {MagicSchool::Death, 13, 3.f},
        {MagicSchool::Fire, 2, 2.5f},
    };
    for (int32_t talent : {CombatConstants::PassiveFireAndIce, CombatConstants::PassiveIceMastery,
                           CombatConstants::PassiveNecromancer, CombatConstants::PassiveDarkLord})
        out.push_back({MagicSchool::Passive, talent, 2.f});
    // The trials force a school, so each school's first spell is worth keeping up.
    for (MagicSchool school : {MagicSchool::Ice, MagicSchool::Death}) {
        // 3.6 sits just under the 4.0 talents and just over the 3.5 group, so these first spells
        // come before the Ice ultimates. The second spells at 1.0 are the lowest weight in the
        // table.
        out.push_back({school, 1, 3.6f});
        out.push_back({school, 2, 1.f});
    }
    return out;
}

// A battle's seed: the run's seed times 1000 plus the battle's number, in unsigned
// arithmetic that wraps, so that every seed the tool accepts makes one.
int64_t BattleSeed(int64_t runSeed, int64_t battleOffset) {
    // Run seed 1 gives 1000, 1001 and so on for the campaign, while its trials start at 1900
    // because PlayTrials adds 900. Run seed 2 starts at 2000.
    return static_cast<int64_t>(static_cast<uint64_t>(runSeed) * 1000u + static_cast<uint64_t>(battleOffset));
}

}  // namespace

std::string CampaignLevelReport::ToJsonLine() const {
    engine::Json line;
    line["level"] = Level;
    line["attempts"] = Attempts;
    line["victory"] = Victory;
    line["waveReached"] = WaveReached;
    line["totalWaves"] = TotalWaves;
    line["housesLost"] = HousesLost;
    line["orbsEarned"] = OrbsEarned;
    line["orbsSpent"] = OrbsSpent;
    line["heroLevel"] = HeroLevel;
    line["upgrades"] = Upgrades;
    return line.dump();
}

std::string TrialReport::ToJsonLine() const {
    engine::Json line;
    line["trial"] = Level;
    line["attempts"] = Attempts;
    line["waveReached"] = WaveReached;
    line["rank"] = Rank;
    return line.dump();
}

CampaignRunner::CampaignRunner(const BattleCatalogs& catalogs, CampaignOptions options)
    : _catalogs(catalogs), _options(options), _files(std::make_unique<MemoryFileSystem>()) {
    // The services hold raw pointers to one another, so they are built in dependency order. The
    // header declares them in the same order, which makes destruction run backwards and keeps each
    // one alive until its users are gone. The catalogs are held by reference and must outlive the
    // runner.
    _save = std::make_unique<SaveService>("campaign", _files.get());
    _save->LoadAll();
    _save->ResetProfileToNewGame();
    _rivals = std::make_unique<LocalLeaderboardConfigSO>();
    _rivals->PopulateDefaultSeeds();
    _ranks = std::make_unique<LocalChallengeRankService>(_rivals.get(), _save.get());
    // The last argument is a callback that returns a constant zero, so nothing derived from it
    // varies between runs.
    _progress = std::make_unique<ProgressService>(_save.get(), catalogs.Levels.get(), catalogs.Spells.get(), nullptr,
                                                  _ranks.get(), [] { return int64_t{0}; });
    _help = std::make_unique<HelpManager>(nullptr, _save.get());
}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// deleting them needs the full definitions. MemoryFileSystem stays outside the unnamed namespace
// for the same link: the header names it in gv.
CampaignRunner::~CampaignRunner() = default;

std::vector<std::string> CampaignRunner::CampaignLevels() const {
    std::vector<std::string> ids;
    if (!_catalogs.Levels) return ids;
    // rfind with position 0 can match only at the start, so this is a prefix test: "ch_1" is left
    // out, while "arch_1" would stay.
    for (const auto& level : _catalogs.Levels->levels)
        if (level && level->levelId.rfind("ch_", 0) != 0) ids.push_back(level->levelId);
    return ids;
}

// Buys greedily, one level at a time. Each purchase changes the wallet and the next price, so the
// whole table is scanned again after it.
std::vector<std::string> CampaignRunner::BuyUpgrades() {
    std::vector<std::string> bought;
    const std::vector<UpgradeChoice> choices = UpgradePriorities();
    while (true) {
        const UpgradeChoice* best = nullptr;
        int32_t bestCost = 0;
        for (const UpgradeChoice& c : choices) {
            std::string reason;
            // Entries that cannot be upgraded now are passed over rather than saved for, so a
            // lower priority may be bought while a higher one is out of reach.
            if (!_progress->CanUpgradeSpell(c.School, c.Type, reason)) continue;
            const SpellLevelEntry* next = _progress->GetNextSpellLevelData(c.School, c.Type);
            const int32_t cost = next ? next->orbsCost : 0;
            // Equal weights fall to the lower cost, and equal costs to the earlier entry. If the
            // three Fire ultimates at 4.5 cost 30, 20 and 20, type 12 is bought first.
            if (!best || c.Weight > best->Weight || (c.Weight == best->Weight && cost < bestCost)) {
                best = &c;
                bestCost = cost;
            }
        }
        // A refused purchase ends the loop too; otherwise the same choice would be picked again
        // without end.
        if (!best || !_progress->TryUpgradeSpell(best->School, best->Type)) break;
        // The level is read after the purchase, so the text names the level just reached.
        bought.push_back(std::to_string(static_cast<int32_t>(best->School)) + "." + std::to_string(best->Type) + ":" +
                         std::to_string(_progress->GetSpellLevel(best->School, best->Type)));
    }
    return bought;
}

void CampaignRunner::Fight(HeadlessBattle& battle, int64_t seed) {
    if (!(_options.Bot && _options.Human)) {
        battle.RunUntil(_options.MaxTicksPerBattle);
        return;
    }
    HumanBattlePlayer human(seed, _help.get());
    // The player acts before the step, so its pointer events are in place when that tick is
    // simulated.
    while (!battle.HasEnded() && battle.Session().World->SimulationTick < _options.MaxTicksPerBattle) {
        human.BeforeTick(battle.Session());
        battle.StepTick();
    }
}

std::vector<TrialReport> CampaignRunner::PlayTrials() {
    std::vector<TrialReport> reports;
    if (!_catalogs.Levels) return reports;
    int64_t battleNumber = 0;
    for (const auto& level : _catalogs.Levels->levels) {
        if (!level || level->levelId.rfind("ch_", 0) != 0) continue;
        TrialReport r;
        r.Level = level->levelId;
        // Like a player after a rank: tries again while the second rank is not reached.
        while (r.Attempts < _options.MaxAttempts && r.Rank < static_cast<int32_t>(RankType::R2_Adept)) {
            ++r.Attempts;
            // The counter runs on across trials, so each attempt gets its own seed.
            const int64_t seed = BattleSeed(_options.Seed, 900 + battleNumber++);
            // The flag is true only when the scripted player fights alone. With Human set it is
            // off and Fight supplies the other player, so two players do not share a battle.
            HeadlessBattle battle(_catalogs, level->levelId, GameMode::Normal, seed, _options.Bot && !_options.Human,
                                  nullptr, _progress.get(), _help.get());
            Fight(battle, seed);
            LevelStatisticsData stats = battle.Session().World->Stats;
            stats.waveNum = battle.Result().WaveReached;
            _progress->ApplyChallengeBattleResult(level->levelId, &stats);
            // Wave and rank are read back from the rank service after the result is applied, so a
            // poor retry does not lower the report.
            r.WaveReached = _ranks->GetBestWave(level->levelId);
            r.Rank = static_cast<int32_t>(_ranks->GetRank(level->levelId));
        }
        reports.push_back(r);
    }
    return reports;
}

std::vector<CampaignLevelReport> CampaignRunner::Run(const std::function<void(const CampaignLevelReport&)>& onLevel) {
    std::vector<CampaignLevelReport> reports;
    int64_t battleNumber = 0;
    for (const std::string& id : CampaignLevels()) {
        CampaignLevelReport report;
        report.Level = id;
        while (report.Attempts < _options.MaxAttempts && !report.Victory) {
            ++report.Attempts;
            // Before every attempt the player spends what the last battles brought.
            if (_options.BuyUpgrades) {
                const int32_t before = _progress->Orbs();
                for (std::string& bought : BuyUpgrades()) report.Upgrades.push_back(std::move(bought));
                report.OrbsSpent += before - _progress->Orbs();
            }
            // Taken after the shopping, so upgrade costs do not count against what the battle
            // earned.
            const int32_t walletBefore = _progress->Orbs();
            const int64_t seed = BattleSeed(_options.Seed, battleNumber++);
            HeadlessBattle battle(_catalogs, id, GameMode::Normal, seed, _options.Bot && !_options.Human, nullptr,
                                  _progress.get(), _help.get());
            Fight(battle, seed);
            const HeadlessBattleResult result = battle.Result();
            const WorldModel& world = *battle.Session().World;
            // A copy, so setting the wave number leaves the world's own statistics alone.
            LevelStatisticsData stats = world.Stats;
            stats.waveNum = result.WaveReached;
            _progress->ApplyCampaignBattleResult(id, GameMode::Normal, result.Victory, &stats);

            const int32_t fired = battle.Player().OrbsFired();
            report.OrbsSpent += fired;
            // Fired orbs have already left the wallet, so they are added back. Starting with 10,
            // firing 4 and ending with 21 gives 15 earned and 4 spent.
            report.OrbsEarned += _progress->Orbs() - walletBefore + fired;
            report.Victory = result.Victory;
            report.WaveReached = result.WaveReached;
            report.TotalWaves = battle.Session().Waves ? battle.Session().Waves->TotalWaves() : 0;
            report.HousesLost = result.TowersLost;
        }
        report.HeroLevel = _progress->HeroLevel();
        reports.push_back(report);
        // Called before the stop test, so a lost level is reported as well.
        if (onLevel) onLevel(report);
        if (!report.Victory || (_options.MaxLevels > 0 && static_cast<int32_t>(reports.size()) >= _options.MaxLevels))
            break;
    }
    return reports;
}

}  // namespace gv

namespace gv {

int CampaignRunner::RunAndPrint(const BattleCatalogs& catalogs, int64_t seed, bool human) {
    CampaignOptions options;
    options.Seed = seed;
    options.Human = human;
    CampaignRunner runner(catalogs, options);
    const auto reports = runner.Run([](const CampaignLevelReport& r) { std::printf("%s\n", r.ToJsonLine().c_str()); });
    // Run stops at the first lost level, so only the last report can be a loss. The size test
    // catches an early stop and Victory catches a loss on the final level.
    const bool clearedCampaign = !reports.empty() && reports.size() == runner.CampaignLevels().size() && reports.back().Victory;
    // Starts at the top rank so that the minimum can only fall; with no trials it stays 4.
    int32_t lowestRank = 4;
    if (clearedCampaign) {
        for (const TrialReport& t : runner.PlayTrials()) {
            std::printf("%s\n", t.ToJsonLine().c_str());
            lowestRank = std::min(lowestRank, t.Rank);
        }
    }
    int32_t attempts = 0, earned = 0, spent = 0;
    for (const auto& r : reports) attempts += r.Attempts, earned += r.OrbsEarned, spent += r.OrbsSpent;
    const bool cleared = !reports.empty() && reports.size() == runner.CampaignLevels().size() && reports.back().Victory;
    engine::Json summary;
    summary["campaign"] = cleared ? "cleared" : "stopped";
    summary["seed"] = seed;
    summary["player"] = human ? "human" : "bot";
    summary["levelsWon"] = static_cast<int32_t>(std::count_if(reports.begin(), reports.end(), [](const auto& r) { return r.Victory; }));
    summary["levels"] = static_cast<int32_t>(runner.CampaignLevels().size());
    summary["attempts"] = attempts;
    summary["orbsEarned"] = earned;
    summary["orbsSpent"] = spent;
    summary["heroLevel"] = runner.Progress().HeroLevel();
    // The key is absent when the campaign was not cleared, since no trials were played.
    if (clearedCampaign) summary["lowestTrialRank"] = lowestRank;
    std::printf("%s\n", summary.dump().c_str());
    return cleared ? 0 : 1;
}

}  // namespace gv
