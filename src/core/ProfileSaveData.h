#pragma once
// The player's progress as stored in "save_slot_0.json".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/platform/Json.h"

namespace gv {

// Learned level of one spell or passive talent (talents use school 4).
struct SpellLevelRecord {
    int32_t school = 0;
    int32_t spellType = 0;
    int32_t level = 0;
};
GLV_JSON_RECORD(SpellLevelRecord, school, spellType, level)

struct ProfileSaveData {
    int32_t schemaVersion = 1;
    int32_t heroLevel = 0;
    int32_t currentExp = 0;  // total since the start of the game; never reset on level-up
    int32_t nextLevelExp = 30;
    int32_t levelExpDiff = 30;
    int32_t orbs = 5;
    int32_t gameMode = 0;
    std::vector<SpellLevelRecord> spellLevels;
    std::vector<int32_t> shownHelpTopicIds;
    std::vector<std::string> completedLevelsNormal;
    std::vector<std::string> completedLevelsElemental;
    std::vector<std::string> unlockedLevels;
    bool hasPlayerMutatedProgress = false;

    // A new game: the first fire spell learned and the first level unlocked.
    static ProfileSaveData CreateNewDefault();

    int32_t GetSpellLevel(MagicSchool school, int32_t spellType) const;
    int32_t GetSpellLevel(int32_t school, int32_t spellType) const;
    void SetSpellLevel(int32_t school, int32_t spellType, int32_t level);

    bool IsLevelCompleted(std::string_view levelId, GameMode mode) const;
    // True only when the id was newly added.
    bool MarkLevelCompleted(std::string_view levelId, GameMode mode);

    bool HasShownHelpTopic(int32_t topicId) const;
    void MarkHelpTopicShown(int32_t topicId);

    // Returns the number of levels gained.
    int32_t AddExp(int32_t amount);
    float GetExpBarProgress() const;
};
GLV_JSON_RECORD(ProfileSaveData, schemaVersion, heroLevel, currentExp, nextLevelExp, levelExpDiff, orbs,
                gameMode, spellLevels, shownHelpTopicIds, completedLevelsNormal, completedLevelsElemental,
                unlockedLevels, hasPlayerMutatedProgress)

}  // namespace gv
