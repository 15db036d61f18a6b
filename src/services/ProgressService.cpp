/*
 * Turns player actions, battle results and reward grants into changes of the saved profile. The
 * usual path is to check the rule, change the record in memory, mark it as changed by the player,
 * save it and publish an event. Battle results and grants make several changes that belong
 * together, so with the concrete SaveService they run inside a SaveCommit. While that service
 * reports cloud saving as suppressed, the player mark, the ledger timestamp and the cloud request
 * are skipped. Grants also keep the old values and put them back when the save fails.
 */
#include "services/ProgressService.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "core/Errors.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ILeaderboardService.h"
#include "core/ISaveService.h"
#include "core/IVelkorSdkLocalLedger.h"
#include "core/IVelkorSdkService.h"
#include "core/Numeric.h"
#include "core/ServiceLocator.h"
#include "data/BalanceConfigSO.h"
#include "data/LevelDatabaseSO.h"
#include "data/SpellDatabaseSO.h"
#include "engine/platform/Clock.h"
#include "services/LocalChallengeRankService.h"
#include "services/SaveCommit.h"
#include "services/SaveService.h"

namespace gv {

namespace {

// The balance is stored as int32 but summed as int64, so a sum can pass this ceiling without
// overflowing before it is checked or clamped.
constexpr int64_t MaxOrbs = std::numeric_limits<int32_t>::max();
constexpr int32_t ThrowingMasteryType = 1;  // passive talent 1
// The types IsSchoolUnlocked looks through; a school whose only learnt spell has a type outside
// this list counts as locked.
constexpr std::array<int32_t, 5> SpellTypes = {1, 2, 11, 12, 13};

bool IsThrowingMastery(MagicSchool school, int spellType) {
    return school == MagicSchool::Passive && spellType == ThrowingMasteryType;
}

int32_t School(MagicSchool school) { return static_cast<int32_t>(school); }

}  // namespace

// With another ISaveService implementation the cast gives null, and the service then works without
// commits and never counts as suppressed. Casting a null pointer is harmless, so the null check
// can wait for the body.
ProgressService::ProgressService(ISaveService* saveService, LevelDatabaseSO* levels, SpellDatabaseSO* spells,
                                 BalanceConfigSO* balance, ILeaderboardService* leaderboard, UtcNowMs utcNowMs)
    : _saveService(saveService),
      _levels(levels),
      _spells(spells),
      _balance(balance),
      _leaderboard(leaderboard),
      _concreteSave(dynamic_cast<SaveService*>(saveService)),
      _utcNowMs(std::move(utcNowMs)) {
    if (_saveService == nullptr) throw ArgumentNullError("saveService");
}

// ---- small steps ---------------------------------------------------------------

ProfileSaveData& ProgressService::Profile() { return _saveService->Profile(); }
const ProfileSaveData& ProgressService::Prof() const { return _saveService->Profile(); }

int64_t ProgressService::Now() const { return _utcNowMs ? _utcNowMs() : engine::Clock::UtcNowMs(); }

bool ProgressService::IsSuppressed() const { return _concreteSave != nullptr && _concreteSave->IsCloudSaveSuppressed(); }

// Changes made while cloud saving is suppressed do not count as the player's own, so the flag
// keeps its value.
void ProgressService::MarkPlayerMutated() {
    if (!IsSuppressed()) Profile().hasPlayerMutatedProgress = true;
}

void ProgressService::AdvanceLedgerWalletTimestampIfActive() {
    if (IsSuppressed()) return;
    if (auto* ledger = ServiceLocator::TryGet<IVelkorSdkLocalLedger>()) ledger->PersistWalletTimestampOnly(Now());
}

void ProgressService::NotifyCriticalCloudSave(const char* reason) {
    if (IsSuppressed()) return;
    if (auto* sdk = ServiceLocator::TryGet<IVelkorSdkService>()) sdk->SaveCloudNow(reason);
}

// Clamps silently: 2147483640 + 20 is stored as 2147483647, and 5 - 9 as 0. Callers that must
// refuse an overdraft or an overflow have to check before calling.
void ProgressService::SetOrbs(int64_t balance) { Profile().orbs = static_cast<int32_t>(std::clamp<int64_t>(balance, 0, MaxOrbs)); }

// ---- plain reads ---------------------------------------------------------------

int ProgressService::HeroLevel() const { return Prof().heroLevel; }
int ProgressService::CurrentExp() const { return Prof().currentExp; }
int ProgressService::NextLevelExp() const { return Prof().nextLevelExp; }
int ProgressService::LevelExpDiff() const { return Prof().levelExpDiff; }
int ProgressService::Orbs() const { return Prof().orbs; }
GameMode ProgressService::ActiveGameMode() const { return static_cast<GameMode>(Prof().gameMode); }
float ProgressService::GetExpBarProgress() const { return Prof().GetExpBarProgress(); }
bool ProgressService::IsLevelCompleted(std::string_view levelId, GameMode mode) const {
    return Prof().IsLevelCompleted(levelId, mode);
}
// Tied to one fixed level cleared on Normal, whichever mode is active.
bool ProgressService::IsElementalModeUnlocked() const { return Prof().IsLevelCompleted("v_6", GameMode::Normal); }

void ProgressService::SetActiveGameMode(GameMode mode) {
    // Choosing the mode already active must not mark the profile as changed or cost a save.
    if (static_cast<int32_t>(mode) == Prof().gameMode) return;
    Profile().gameMode = static_cast<int32_t>(mode);
    MarkPlayerMutated();
    _saveService->SaveProfile();
}

// ---- spells --------------------------------------------------------------------

int ProgressService::GetSpellLevel(MagicSchool school, int spellType) const {
    return Prof().GetSpellLevel(school, spellType);
}

// Null means there is no catalog, the spell is not learnt (level 0), or the catalog has no row for
// its level.
const SpellLevelEntry* ProgressService::GetSpellLevelData(MagicSchool school, int spellType) const {
    const int level = GetSpellLevel(school, spellType);
    if (_spells == nullptr || level <= 0) return nullptr;
    return _spells->GetSpellLevel(School(school), spellType, level).get();  // the catalog outlives its readers
}

// For a spell not yet learnt this asks for level 1, so unlocking and upgrading share one path. A
// missing row gives null, which callers read as the maximum level. The limit check keeps level + 1
// from overflowing.
const SpellLevelEntry* ProgressService::GetNextSpellLevelData(MagicSchool school, int spellType) const {
    const int level = GetSpellLevel(school, spellType);
    if (_spells == nullptr || level == std::numeric_limits<int>::max()) return nullptr;
    return _spells->GetSpellLevel(School(school), spellType, level + 1).get();
}

// The first failing rule names the reason, so the order decides what the player is told: with hero
// level 4 and 50 orbs against a need of level 5 and 100 orbs, the key is "req_lvl", not
// "not_enough_orbs".
bool ProgressService::CanUpgradeSpell(MagicSchool school, int spellType, std::string& failReasonKey) const {
    failReasonKey.clear();
    const auto next = GetNextSpellLevelData(school, spellType);
    if (next == nullptr) {
        failReasonKey = "max_level";
        return false;
    }
    if (IsThrowingMastery(school, spellType)) {
        // This talent comes from the social unlock, never from the orb shop.
        const bool locked = GetSpellLevel(school, spellType) <= 0;
        // For this talent a true result also carries a key, so callers must go by the returned
        // bool and not by whether the key is empty.
        failReasonKey = locked ? "like_on_fb" : "max_level";
        return locked;
    }
    if (HeroLevel() < next->reqHeroLevel) {
        failReasonKey = "req_lvl";
        return false;
    }
    if (Orbs() < next->orbsCost) {
        failReasonKey = "not_enough_orbs";
        return false;
    }
    return true;
}

// Checks hero level and orbs itself, so it does not rely on CanUpgradeSpell having been called.
// The payment and the new level are both in memory before the one SaveProfile, so a single write
// carries them. With 250 orbs and a cost of 100, the orbs event carries 150 and -100.
bool ProgressService::TryUpgradeSpell(MagicSchool school, int spellType) {
    const auto next = GetNextSpellLevelData(school, spellType);
    if (next == nullptr) return false;
    if (!IsThrowingMastery(school, spellType)) {
        if (HeroLevel() < next->reqHeroLevel || Orbs() < next->orbsCost) return false;
        if (next->orbsCost > 0) {
            SetOrbs(int64_t{Orbs()} - next->orbsCost);
            AdvanceLedgerWalletTimestampIfActive();
            // Listeners hear of the payment before the spell level is raised; the new level is
            // announced by SpellUpgradedEvent after the save.
            GameEventBus::Publish(OrbsChangedEvent{Orbs(), -next->orbsCost});
        }
    }
    Profile().SetSpellLevel(School(school), spellType, next->level);
    MarkPlayerMutated();
    _saveService->SaveProfile();
    NotifyCriticalCloudSave("spell_upgrade");
    GameEventBus::Publish(SpellUpgradedEvent{school, spellType, next->level});
    return true;
}

// Returns false when the talent is already owned, so a repeated unlock neither saves nor announces
// anything.
bool ProgressService::UnlockThrowingMasteryFree() {
    if (GetSpellLevel(MagicSchool::Passive, ThrowingMasteryType) > 0) return false;
    Profile().SetSpellLevel(School(MagicSchool::Passive), ThrowingMasteryType, 1);
    MarkPlayerMutated();
    _saveService->SaveProfile();
    NotifyCriticalCloudSave("entitlement");
    GameEventBus::Publish(SpellUpgradedEvent{MagicSchool::Passive, ThrowingMasteryType, 1});
    return true;
}

bool ProgressService::IsSchoolUnlocked(MagicSchool school) const {
    // Other schools, Passive among them, are never reported as unlocked here, even when they hold
    // learnt spells.
    if (school != MagicSchool::Fire && school != MagicSchool::Ice && school != MagicSchool::Death) return false;
    return std::any_of(SpellTypes.begin(), SpellTypes.end(),
                       [&](int32_t type) { return GetSpellLevel(school, type) > 0; });
}

int ProgressService::GetUnlockedActiveSchoolCount() const {
    return static_cast<int>(IsSchoolUnlocked(MagicSchool::Fire)) + static_cast<int>(IsSchoolUnlocked(MagicSchool::Ice)) +
           static_cast<int>(IsSchoolUnlocked(MagicSchool::Death));
}

// ---- orbs and experience -------------------------------------------------------

void ProgressService::AddOrbs(int amount) {
    // Zero ends here without a save or an event. A negative amount is accepted and lowers the
    // balance, stopping at 0.
    if (amount == 0) return;
    SetOrbs(int64_t{Orbs()} + amount);
    MarkPlayerMutated();
    AdvanceLedgerWalletTimestampIfActive();
    _saveService->SaveProfile();
    GameEventBus::Publish(OrbsChangedEvent{Orbs(), amount});
}

// All or nothing. The balance is compared first because SetOrbs would turn 30 - 50 into 0 and the
// purchase would pass for paid. A price of zero or less counts as paid and changes nothing.
bool ProgressService::TrySpendOrbs(int amount) {
    if (amount <= 0) return true;
    if (Orbs() < amount) return false;
    SetOrbs(int64_t{Orbs()} - amount);
    MarkPlayerMutated();
    AdvanceLedgerWalletTimestampIfActive();
    _saveService->SaveProfile();
    GameEventBus::Publish(OrbsChangedEvent{Orbs(), -amount});
    return true;
}

int ProgressService::AddExp(int amount) {
    if (amount <= 0) return 0;
    // Read before the experience is added, since the event needs the level the hero came from. One
    // event covers a jump over several levels.
    const int oldLevel = HeroLevel();
    const int gained = Profile().AddExp(amount);
    MarkPlayerMutated();
    _saveService->SaveProfile();
    if (gained > 0) GameEventBus::Publish(HeroLevelUpEvent{oldLevel, HeroLevel(), CurrentExp(), NextLevelExp()});
    return gained;
}

// ---- levels --------------------------------------------------------------------

bool ProgressService::IsLevelAvailable(std::string_view levelId, GameMode mode) const {
    if (levelId.empty()) return false;
    const auto entry = _levels != nullptr ? _levels->Get(levelId) : nullptr;
    // A level the catalog does not know, or a missing catalog, leaves just the level "h_1" open,
    // so there is still something to play.
    if (entry == nullptr) return levelId == "h_1";
    // Challenges count levels cleared on Normal, whatever mode was passed in.
    if (entry->IsChallenge()) return Prof().completedLevelsNormal.size() >= 3;
    if (entry->dependencyLevelId.empty()) return true;
    // The dependency must be cleared in the same mode: a win on Normal does not open the next
    // level in another mode.
    return Prof().IsLevelCompleted(entry->dependencyLevelId, mode);
}

std::string ProgressService::GetChallengePrerequisiteFailureKey(std::string_view id) const {
    if (Prof().completedLevelsNormal.size() < 3) return "you_have_to_complete_3levels_to_play_ch";
    // The single-school challenges ask for spell type 1 of their school; another learnt spell of
    // that school is not enough.
    if ((id == "ch_f_1" || id == "ch_f_2") && GetSpellLevel(MagicSchool::Fire, 1) <= 0)
        return "sorry_need_to_have_at_least_one_spell_fire";
    if ((id == "ch_i_1" || id == "ch_i_2") && GetSpellLevel(MagicSchool::Ice, 1) <= 0)
        return "sorry_need_to_have_at_least_one_spell_ice";
    if ((id == "ch_d_1" || id == "ch_d_2") && GetSpellLevel(MagicSchool::Death, 1) <= 0)
        return "sorry_need_to_have_at_least_one_spell_death";
    // Here any listed spell type will do, but all three schools need one.
    if (id == "ch_u" && (!IsSchoolUnlocked(MagicSchool::Fire) || !IsSchoolUnlocked(MagicSchool::Ice) ||
                         !IsSchoolUnlocked(MagicSchool::Death)))
        return "sorry_need_to_have_at_least_one_spell_all";
    // An id not named above needs just the three Normal clears.
    return {};
}

// ---- battle results ------------------------------------------------------------

LevelEndRewardsInfo ProgressService::ApplyCampaignBattleResult(std::string_view levelId, GameMode mode, bool victory,
                                                               const LevelStatisticsData* statsIn) {
    // Null statistics become default ones, so the code below need not test for null.
    const LevelStatisticsData stats = statsIn != nullptr ? *statsIn : LevelStatisticsData{};
    // The result and the snapshot's removal land together: a kill between them would
    // lose the win, or offer a battle already won for resume.
    std::optional<SaveCommit> commit;
    // Opened before the first change, so that the saves below, including the one inside AddExp,
    // fall within it.
    if (_concreteSave != nullptr) commit.emplace(*_concreteSave);
    const auto entry = _levels != nullptr ? _levels->Get(levelId) : nullptr;
    const int complexity = entry != nullptr ? entry->complexity : 0;
    const int orbReward = entry != nullptr ? entry->orbReward : 0;

    // Each lost tower costs a quarter of the victory bonus.
    int exp = stats.monstersKilled;
    if (victory) {
        // With complexity 5, 40 kills and one tower lost, the bonus is 2 * 5 * 0.75 = 7.5 and the
        // experience 47.5, cut to 47. From four lost towers on the bonus is 0; std::max keeps it
        // from going negative and eating into the kills. A defeat earns the 40 for kills alone.
        const float bonus = 2.0f * static_cast<float>(complexity) *
                            std::max(0.0f, 1.0f - 0.25f * static_cast<float>(stats.towersLost));
        exp = SafeTruncToInt(static_cast<float>(stats.monstersKilled) + bonus);
    }
    // Must be read before AddExp below, which may raise it.
    const int previousHeroLevel = HeroLevel();

    int firstClearOrbs = 0;
    int droppedOrbs = 0;
    if (victory) {
        const bool first = Profile().MarkLevelCompleted(levelId, mode);
        // The level's orb reward is paid on the first clear in this mode; a replay earns
        // experience but no reward.
        if (first && orbReward >= 1) {
            SetOrbs(int64_t{Orbs()} + orbReward);
            AdvanceLedgerWalletTimestampIfActive();
            GameEventBus::Publish(OrbsChangedEvent{Orbs(), orbReward});
            firstClearOrbs = orbReward;
        }
        // Reported in the result only; nothing is added to the balance for them here.
        droppedOrbs = stats.orbsFound;
    } else {
        // The orbs picked up during a lost battle are taken back.
        const int taken = std::min(Orbs(), stats.orbsFound);
        if (taken > 0) {
            SetOrbs(int64_t{Orbs()} - taken);
            AdvanceLedgerWalletTimestampIfActive();
            GameEventBus::Publish(OrbsChangedEvent{Orbs(), -taken});
        }
    }

    AddExp(exp);
    // AddExp returns at once when there is no experience to add, so the mark and the save are
    // repeated here for a battle without kills.
    MarkPlayerMutated();
    _saveService->DeleteBattleSnapshot();
    _saveService->SaveProfile();
    if (commit) commit->Finish();
    // The cloud save is requested after Finish, once the local commit has been closed.
    NotifyCriticalCloudSave("level_complete");

    LevelEndRewardsInfo info;
    info.levelId = std::string(levelId);
    info.gameMode = mode;
    info.victory = victory;
    info.expGained = exp;
    info.previousHeroLevel = previousHeroLevel;
    info.newHeroLevel = HeroLevel();
    info.previousRank = RankType::RNO;
    info.newRank = RankType::RNO;
    info.firstClearOrbs = firstClearOrbs;
    info.droppedOrbs = droppedOrbs;
    info.bestWave = stats.waveNum;
    info.isNewHighScore = false;
    info.stats = stats.Clone();
    return info;
}

LevelEndRewardsInfo ProgressService::ApplyChallengeBattleResult(std::string_view levelId,
                                                                const LevelStatisticsData* statsIn) {
    const LevelStatisticsData stats = statsIn != nullptr ? *statsIn : LevelStatisticsData{};
    std::optional<SaveCommit> commit;  // the result, its rank and the snapshot's removal together
    if (_concreteSave != nullptr) commit.emplace(*_concreteSave);
    const int previousHeroLevel = HeroLevel();
    // Challenges give one experience point per kill, with no victory bonus.
    const int exp = stats.monstersKilled;
    AddExp(exp);

    RankType newRank = RankType::RNO;
    RankType previousRank = RankType::RNO;
    bool isNewBest = false;
    int bestWave = stats.waveNum;
    if (_leaderboard != nullptr) {
        // SubmitScore also fills isNewBest and previousRank. Without a leaderboard both ranks stay
        // RNO and the best wave is simply this battle's.
        newRank = _leaderboard->SubmitScore(levelId, stats.waveNum, isNewBest, previousRank);
        // Asked after the submission, and may be higher than the wave reached in this battle.
        bestWave = _leaderboard->GetBestWave(levelId);
    }

    MarkPlayerMutated();
    _saveService->DeleteBattleSnapshot();
    _saveService->SaveProfile();
    if (commit) commit->Finish();
    NotifyCriticalCloudSave("settlement");

    LevelEndRewardsInfo info;
    info.levelId = std::string(levelId);
    info.gameMode = GameMode::Normal;
    // The caller passes no outcome: reaching the lowest wave that earns a rank counts as victory.
    // Unlike in a campaign battle, falling short takes no orbs back.
    info.victory = stats.waveNum >= BalanceConfigSO::ChallengeMinWaveForRankOf(_balance);
    info.expGained = exp;
    info.previousHeroLevel = previousHeroLevel;
    info.newHeroLevel = HeroLevel();
    info.firstClearOrbs = 0;
    info.droppedOrbs = stats.orbsFound;
    info.newRank = newRank;
    info.previousRank = previousRank;
    info.bestWave = bestWave;
    info.isNewHighScore = isNewBest;
    info.stats = stats.Clone();
    return info;
}

// ---- SDK grants ----------------------------------------------------------------

ProgressService::GrantKeptState ProgressService::KeepGrantState() {
    const auto& settings = _saveService->GlobalSettings();
    // The ad switch is kept twice, from the settings and from GameConfig, so each returns to its
    // own former value.
    return {Profile().orbs, Profile().hasPlayerMutatedProgress, settings.showAds, settings.accountSavedAtUtcMs,
            GameConfig::ShowAds()};
}

int32_t ProgressService::RestoreGrantState(const GrantKeptState& kept) {
    auto& profile = Profile();
    auto& settings = _saveService->GlobalSettings();
    // Taken before the balance is overwritten: kept 100 and now 350 returns 250. This restores
    // memory alone; writing it to disk is left to the caller.
    const int32_t granted = profile.orbs - kept.orbs;
    profile.orbs = kept.orbs;
    profile.hasPlayerMutatedProgress = kept.mutated;
    settings.showAds = kept.showAds;
    settings.accountSavedAtUtcMs = kept.savedAt;
    GameConfig::SetShowAds(kept.configShowAds);
    return granted;
}

bool ProgressService::CommitAtomicRewardGrant(int orbsDelta, bool removesAds,
                                              const std::function<bool()>& commitLedger,
                                              const std::function<void()>& rollbackLedger,
                                              bool ledgerInSettings) {
    // Refuses a grant that would pass the ceiling instead of clamping it, because clamping would
    // lose part of what was granted. An empty or negative grant is refused too. The ledger has not
    // been touched yet, so there is nothing to undo.
    if (orbsDelta < 0 || (orbsDelta == 0 && !removesAds) || int64_t{Orbs()} + orbsDelta > MaxOrbs) return false;

    auto& profile = Profile();
    auto& settings = _saveService->GlobalSettings();
    const GrantKeptState kept = KeepGrantState();

    // Neither save below may advance the account time by itself or raise the notice.
    // The ledger's record, the orbs and the settings land as one commit: a kill can
    // leave none of them or all, never the orbs credited without their record.
    std::optional<SaveService::CloudSuppressScope> scope;
    std::optional<SaveCommit> commit;
    if (_concreteSave != nullptr) {
        scope.emplace(*_concreteSave);
        commit.emplace(*_concreteSave);
    }

    // Called inside the open commit so that saves made by the ledger can join it. On refusal the
    // orbs and switches are still unchanged, rollbackLedger is not called, and the commit is
    // dropped before the scope, in reverse order of declaration.
    if (commitLedger && !commitLedger()) return false;

    profile.orbs = static_cast<int32_t>(int64_t{kept.orbs} + orbsDelta);
    profile.hasPlayerMutatedProgress = true;
    // The account time moves forward even when the clock stands behind it: kept 1000 with a clock
    // of 900 gives 1001, and with a clock of 5000 gives 5000. At the int64 maximum it stays put,
    // as adding 1 would overflow.
    settings.accountSavedAtUtcMs =
        std::max(Now(), kept.savedAt == std::numeric_limits<int64_t>::max() ? kept.savedAt : kept.savedAt + 1);
    if (removesAds) {
        settings.showAds = false;
        GameConfig::SetShowAds(false);
    }

    // Without a commit (a save service of another kind) the order still protects: the
    // ad switch first (granting it twice is harmless), then the profile, which carries
    // the orbs, then a ledger kept in the settings; a failure puts back what was written.
    bool settingsWritten = false;
    bool profileWritten = false;
    bool ok = true;
    if (removesAds) {
        settingsWritten = _saveService->SaveGlobalSettings();
        ok = settingsWritten;
    }
    if (ok) ok = profileWritten = _saveService->SaveProfile();
    // A ledger kept in the settings needs this write even when the ad switch was saved above,
    // since that earlier write came before the profile.
    if (ok && ledgerInSettings) {
        ok = _saveService->SaveGlobalSettings();
        settingsWritten = settingsWritten || ok;
    }
    if (commit) {
        // Finish runs only if each save before it succeeded; otherwise the reset drops the commit.
        ok = ok && commit->Finish();
        commit.reset();  // a failed commit wrote nothing: the restores below go straight to disk
        // Nothing written through a commit needs undoing one by one, so the flags are cleared;
        // they steer the restore only when there was no commit.
        settingsWritten = profileWritten = false;
    }

    if (!ok) {
        // Memory goes back first, because the saves below write whatever it holds. The suppress
        // scope is still open and covers them too.
        RestoreGrantState(kept);
        if (rollbackLedger) rollbackLedger();
        if (profileWritten) _saveService->SaveProfile();                                   // the orbs off disk
        if (settingsWritten || ledgerInSettings) _saveService->SaveGlobalSettings();  // switch and ledger back
        return false;
    }
    // Ended before the event, so that listeners run outside the suppress scope. A grant that only
    // removes ads publishes no event.
    scope.reset();
    if (orbsDelta != 0) GameEventBus::Publish(OrbsChangedEvent{Orbs(), orbsDelta});
    return true;
}

// With a balance of 2147483000, 647 more orbs fit and 648 do not. The sum is made in int64 so that
// it cannot overflow.
bool ProgressService::CanTakeOrbs(int orbs) const { return orbs >= 0 && int64_t{Orbs()} + orbs <= MaxOrbs; }

bool ProgressService::CommitRewardGrantBatch(const std::function<bool()>& grants) {
    if (_concreteSave == nullptr) return grants();  // each grant landed on its own
    const GrantKeptState kept = KeepGrantState();
    auto restore = [&] { return RestoreGrantState(kept); };
    bool landed = false;
    try {
        // Declared before the commit so that it outlives it. Both are gone by the time memory is
        // restored below.
        SaveService::CloudSuppressScope scope(*_concreteSave);
        // Each grant's own commit joins this one, so each believes itself landed.
        SaveCommit commit(*_concreteSave);
        // When grants() returns false, Finish is never called and the commit is dropped.
        landed = grants() && commit.Finish();
    } catch (...) {
        // The commit was dropped on the way out: memory goes back to what the disk holds.
        if (const int32_t granted = restore(); granted != 0) GameEventBus::Publish(OrbsChangedEvent{Orbs(), -granted});
        throw;
    }  // a commit not finished is dropped: nothing of it reached the disk
    if (landed) return true;
    // Grants inside the batch have already announced their orbs, so the screens must be told of
    // the loss: grants of 100 and 50 are answered with one event of -150.
    if (const int32_t granted = restore(); granted != 0) GameEventBus::Publish(OrbsChangedEvent{Orbs(), -granted});
    return false;
}

void ProgressService::NotifyStateRefreshedAfterSnapshot() {
    // A change of 0 tells listeners to redraw the balance without showing a gain or a loss.
    GameEventBus::Publish(OrbsChangedEvent{Orbs(), 0});
    // Runs before the records are read, so that any rank it changes in them reaches the events
    // below. Other leaderboard kinds are left alone.
    if (auto* ranks = dynamic_cast<LocalChallengeRankService*>(_leaderboard)) ranks->RecomputeAllSavedRanks();
    // A copy, so a listener that changes the saved scores cannot disturb the loop.
    const auto records = _saveService->GlobalSettings().challengeBestScores;
    for (const auto& record : records) {
        if (record.levelId.empty()) continue;
        const auto rank = static_cast<RankType>(record.rankType);
        // Old and new rank are the same on purpose: this is a refresh, not a promotion.
        GameEventBus::Publish(RankUpdatedEvent{record.levelId, rank, rank, record.bestWave});
    }
}

}  // namespace gv
