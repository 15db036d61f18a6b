#pragma once
// The rules by which progress changes: experience, orbs, spell upgrades, level
// availability and battle results. Holds no state: everything lives in the save
// service's records, and every change is saved at once.

#include <cstdint>
#include <functional>
#include <string>

#include "core/IProgressService.h"

namespace gv {

class BalanceConfigSO;
class ILeaderboardService;
class ISaveService;
class LevelDatabaseSO;
class SaveService;
class SpellDatabaseSO;

class ProgressService : public IProgressService {
public:
    using UtcNowMs = std::function<int64_t()>;

    // Only the save service is required; no clock means the engine clock.
    ProgressService(ISaveService* saveService, LevelDatabaseSO* levels, SpellDatabaseSO* spells,
                    BalanceConfigSO* balance, ILeaderboardService* leaderboard, UtcNowMs utcNowMs = {});

    ProfileSaveData& Profile() override;
    int HeroLevel() const override;
    int CurrentExp() const override;
    int NextLevelExp() const override;
    int LevelExpDiff() const override;
    int Orbs() const override;
    GameMode ActiveGameMode() const override;
    void SetActiveGameMode(GameMode mode) override;
    int GetSpellLevel(MagicSchool school, int spellType) const override;
    const SpellLevelEntry* GetSpellLevelData(MagicSchool school, int spellType) const override;
    const SpellLevelEntry* GetNextSpellLevelData(MagicSchool school, int spellType) const override;
    bool CanUpgradeSpell(MagicSchool school, int spellType, std::string& failReasonKey) const override;
    bool TryUpgradeSpell(MagicSchool school, int spellType) override;
    int GetUnlockedActiveSchoolCount() const override;
    bool IsSchoolUnlocked(MagicSchool school) const override;
    void AddOrbs(int amount) override;
    bool TrySpendOrbs(int amount) override;
    int AddExp(int amount) override;
    float GetExpBarProgress() const override;
    bool IsLevelAvailable(std::string_view levelId, GameMode mode) const override;
    bool IsLevelCompleted(std::string_view levelId, GameMode mode) const override;
    bool IsElementalModeUnlocked() const override;
    LevelEndRewardsInfo ApplyCampaignBattleResult(std::string_view levelId, GameMode mode, bool victory,
                                                  const LevelStatisticsData* stats) override;
    LevelEndRewardsInfo ApplyChallengeBattleResult(std::string_view levelId, const LevelStatisticsData* stats) override;

    // A localisation key, or empty when the challenge may be played.
    std::string GetChallengePrerequisiteFailureKey(std::string_view challengeLevelId) const;
    // The first passive talent, unlocked through the social service without cost.
    bool UnlockThrowingMasteryFree();
    // Grants a verified purchase or gift code exactly once, together with the ledger's
    // record of it; on a failed save memory and disk are as before and the ledger
    // record is rolled back. `ledgerInSettings`: the record lives in the settings
    // file (the pending purchased orbs), so the grant holds only when that file is
    // written as well.
    bool CommitAtomicRewardGrant(int orbsDelta, bool removesAds, const std::function<bool()>& commitLedger,
                                 const std::function<void()>& rollbackLedger, bool ledgerInSettings = false);
    // True when the balance can take that many more orbs (within 0..2^31-1).
    bool CanTakeOrbs(int orbs) const;
    // Runs `grants` (CommitAtomicRewardGrant calls and their ledger records) so that all
    // they save lands as one commit, written once: many redelivered grants at a start
    // cost one commit, not one each. False, with the balance, the ad switches and the
    // account time as before, when `grants` says false or the commit did not land; a
    // failure thrown by `grants` puts them back the same way and is passed on.
    bool CommitRewardGrantBatch(const std::function<bool()>& grants);
    // After a cloud restore replaced the records: tells the screens.
    void NotifyStateRefreshedAfterSnapshot();

private:
    // What a reward grant changes in memory, taken before it so that a grant whose save did
    // not land goes back to what the disk holds.
    struct GrantKeptState {
        int32_t orbs = 0;
        bool mutated = false;
        bool showAds = false;
        int64_t savedAt = 0;
        bool configShowAds = false;
    };
    GrantKeptState KeepGrantState();
    // Puts it back; returns the orbs the grant had added.
    int32_t RestoreGrantState(const GrantKeptState& kept);

    const ProfileSaveData& Prof() const;
    bool IsSuppressed() const;
    void MarkPlayerMutated();
    void AdvanceLedgerWalletTimestampIfActive();
    void NotifyCriticalCloudSave(const char* reason);
    void SetOrbs(int64_t balance);
    int64_t Now() const;

    ISaveService* _saveService;
    LevelDatabaseSO* _levels;
    SpellDatabaseSO* _spells;
    BalanceConfigSO* _balance;
    ILeaderboardService* _leaderboard;
    SaveService* _concreteSave;  // the cloud-suppress scope lives on the concrete class
    UtcNowMs _utcNowMs;
};

}  // namespace gv
