/*
 * Declares the calls that read and change the player's level, orbs, spells and completed levels.
 * Spell upgrades come as a query and an attempt, and orb spending as an attempt with a yes or no
 * answer. After a battle, one of two Apply calls takes the statistics and returns a summary for
 * display.
 */
#pragma once
// The rules by which the player's progress changes.

#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/LevelEndRewardsInfo.h"
#include "core/LevelStatisticsData.h"
#include "core/ProfileSaveData.h"

namespace gv {

struct SpellLevelEntry;  // spell catalog record

class IProgressService {
public:
    virtual ~IProgressService() = default;

    // Hands out a mutable reference, so a write through it reaches the record without passing the
    // other methods of this interface.
    virtual ProfileSaveData& Profile() = 0;
    virtual int HeroLevel() const = 0;
    virtual int CurrentExp() const = 0;
    virtual int NextLevelExp() const = 0;
    virtual int LevelExpDiff() const = 0;
    virtual int Orbs() const = 0;
    virtual GameMode ActiveGameMode() const = 0;
    virtual void SetActiveGameMode(GameMode mode) = 0;
    virtual int GetSpellLevel(MagicSchool school, int spellType) const = 0;
    // Catalog entry of the learned level; null when not learned or without a catalog.
    virtual const SpellLevelEntry* GetSpellLevelData(MagicSchool school, int spellType) const = 0;
    virtual const SpellLevelEntry* GetNextSpellLevelData(MagicSchool school, int spellType) const = 0;
    // Const, so it can be asked without making the upgrade; the text it fills in is a key, not a
    // finished message.
    virtual bool CanUpgradeSpell(MagicSchool school, int spellType, std::string& failReasonKey) const = 0;
    virtual bool TryUpgradeSpell(MagicSchool school, int spellType) = 0;
    virtual int GetUnlockedActiveSchoolCount() const = 0;
    virtual bool IsSchoolUnlocked(MagicSchool school) const = 0;
    virtual void AddOrbs(int amount) = 0;
    virtual bool TrySpendOrbs(int amount) = 0;
    virtual int AddExp(int amount) = 0;
    virtual float GetExpBarProgress() const = 0;
    virtual bool IsLevelAvailable(std::string_view levelId, GameMode mode) const = 0;
    virtual bool IsLevelCompleted(std::string_view levelId, GameMode mode) const = 0;
    virtual bool IsElementalModeUnlocked() const = 0;
    // A missing statistics record counts as all zero.
    virtual LevelEndRewardsInfo ApplyCampaignBattleResult(std::string_view levelId, GameMode mode, bool victory,
                                                          const LevelStatisticsData* stats) = 0;
    // Takes no game mode, unlike the campaign version, and likewise accepts the statistics by
    // pointer.
    virtual LevelEndRewardsInfo ApplyChallengeBattleResult(std::string_view levelId,
                                                           const LevelStatisticsData* stats) = 0;
};

}  // namespace gv
