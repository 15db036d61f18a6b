/*
 * Answers questions about a player's progress and updates it in place, using linear searches over
 * the profile's lists. Spell records, completed levels and help topics are added on first use, and
 * the methods here do not add a second entry for the same key. Experience is a running total
 * measured against a moving threshold: AddExp advances currentExp, nextLevelExp, levelExpDiff and
 * heroLevel together, and GetExpBarProgress relies on the first three agreeing.
 */
#include "core/ProfileSaveData.h"

#include <algorithm>
#include <limits>

namespace gv {

namespace {

constexpr int32_t FirstLevelExp = 30;
// Legitimate profiles reach the top of the int range after about a hundred levels;
// a tampered file with a tiny step would otherwise spin for billions of rounds.
constexpr int32_t MaxLevelsPerGrant = 10000;

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

ProfileSaveData ProfileSaveData::CreateNewDefault() {
    ProfileSaveData profile;
    profile.spellLevels.push_back({static_cast<int32_t>(MagicSchool::Fire), static_cast<int32_t>(SpellSlotType::Spell1), 1});
    profile.unlockedLevels.push_back("h_1");
    return profile;
}

int32_t ProfileSaveData::GetSpellLevel(MagicSchool school, int32_t spellType) const {
    return GetSpellLevel(static_cast<int32_t>(school), spellType);
}

// The first matching record wins, as in SetSpellLevel, so the two agree even if a loaded list
// holds duplicates. 0 means no record.
int32_t ProfileSaveData::GetSpellLevel(int32_t school, int32_t spellType) const {
    for (const auto& record : spellLevels)
        if (record.school == school && record.spellType == spellType) return record.level;
    return 0;
}

void ProfileSaveData::SetSpellLevel(int32_t school, int32_t spellType, int32_t level) {
    for (auto& record : spellLevels) {
        if (record.school == school && record.spellType == spellType) {
            record.level = level;
            return;
        }
    }
    spellLevels.push_back({school, spellType, level});
}

bool ProfileSaveData::IsLevelCompleted(std::string_view levelId, GameMode mode) const {
    return Contains(mode == GameMode::Elemental ? completedLevelsElemental : completedLevelsNormal, levelId);
}

bool ProfileSaveData::MarkLevelCompleted(std::string_view levelId, GameMode mode) {
    if (levelId.empty()) return false;
    auto& list = mode == GameMode::Elemental ? completedLevelsElemental : completedLevelsNormal;
    if (Contains(list, levelId)) return false;
    list.emplace_back(levelId);
    return true;
}

bool ProfileSaveData::HasShownHelpTopic(int32_t topicId) const {
    return std::find(shownHelpTopicIds.begin(), shownHelpTopicIds.end(), topicId) != shownHelpTopicIds.end();
}

void ProfileSaveData::MarkHelpTopicShown(int32_t topicId) {
    if (!HasShownHelpTopic(topicId)) shownHelpTopicIds.push_back(topicId);
}

// From a new profile (total 0, threshold 30, step 30), a grant of 70 passes 30, making the step 34
// and the threshold 64, then passes 64, making them 39 and 103, and returns 2.
int32_t ProfileSaveData::AddExp(int32_t amount) {
    if (amount <= 0) return 0;
    constexpr int64_t IntMax = std::numeric_limits<int32_t>::max();
    int64_t exp = std::min<int64_t>(int64_t{currentExp} + amount, IntMax);
    if (levelExpDiff <= 0) levelExpDiff = FirstLevelExp;
    if (nextLevelExp <= 0) nextLevelExp = FirstLevelExp;

    int64_t next = nextLevelExp;
    int64_t step = levelExpDiff;
    int32_t gained = 0;
    while (exp >= next && gained < MaxLevelsPerGrant) {
        // The curve is single precision: 30 x 1.15f is just below 34.5 and truncates to 34.
        const float grown = static_cast<float>(step) * 1.15f;
        // The step stays between 1 and the int maximum, so the threshold keeps rising and the
        // result fits the stored field.
        step = std::max<int64_t>(1, grown >= static_cast<float>(IntMax) ? IntMax : static_cast<int64_t>(grown));
        next = std::min<int64_t>(next + step, IntMax);
        ++gained;
        if (next == IntMax) break;  // nothing further can be reached
    }
    currentExp = static_cast<int32_t>(exp);
    nextLevelExp = static_cast<int32_t>(next);
    levelExpDiff = static_cast<int32_t>(std::min<int64_t>(step, IntMax));
    heroLevel = static_cast<int32_t>(std::min<int64_t>(int64_t{heroLevel} + gained, IntMax));
    return gained;
}

// The current level began at nextLevelExp - levelExpDiff. With total 70, threshold 103 and step 39
// that is 64, so the bar shows 6 / 39, about 0.15.
float ProfileSaveData::GetExpBarProgress() const {
    if (levelExpDiff <= 0) return 0.0f;
    const int64_t into = int64_t{levelExpDiff} + currentExp - nextLevelExp;
    return std::clamp(static_cast<float>(into) / static_cast<float>(levelExpDiff), 0.0f, 1.0f);
}

}  // namespace gv
