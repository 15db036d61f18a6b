/*
 * Picks the next due help topic from game state and from the topics the profile marks as shown; 0
 * means nothing is due. The Poll methods leave the marks alone, so a caller using one directly
 * must call MarkTopicShown or get the same topic again. EvaluateCombatPollTick and
 * TryTriggerOrbWarningTopic do the whole round: poll, mark, then publish a
 * HelpTopicRequestedEvent. Without a save service no topic counts as shown and marking does
 * nothing.
 */
#include "services/HelpManager.h"

#include "core/GameConstants.h"
#include "core/GameEventBus.h"
#include "core/IProgressService.h"
#include "core/ISaveService.h"

namespace gv {

const HelpTopicEntry& HelpManager::FallbackOrbWarningEntry() {
    static const HelpTopicEntry entry{OrbWarningTopicId, "s_help_orbs_warning", "s_help15_desc", "orb_bg", 1.5f, false};
    return entry;
}

HelpManager::HelpManager(HelpTopicDatabaseSO* database, ISaveService* saveService)
    : _database(database), _saveService(saveService) {}

bool HelpManager::HasShownTopic(int topicId) {
    if (_saveService == nullptr) return false;
    return _saveService->Profile().HasShownHelpTopic(topicId);
}

void HelpManager::MarkTopicShown(int topicId) {
    if (_saveService == nullptr) return;
    auto& profile = _saveService->Profile();
    // A topic already marked returns here, so repeated calls do not write the profile again.
    if (profile.HasShownHelpTopic(topicId)) return;
    profile.MarkHelpTopicShown(topicId);
    _saveService->SaveProfile();
}

const HelpTopicEntry* HelpManager::GetTopic(int topicId) {
    if (_database != nullptr) {
        if (const HelpTopicEntry* entry = _database->Get(topicId)) return entry;
    }
    return topicId == OrbWarningTopicId ? &FallbackOrbWarningEntry() : nullptr;
}

std::vector<HelpTopicEntry> HelpManager::GetAllBrowsableTopics() {
    std::vector<HelpTopicEntry> result;
    bool catalogHasOrbWarning = false;
    if (_database != nullptr) {
        // When the catalog holds topic 15 the loop handles it; the built-in entry is appended
        // below only if this stays false.
        catalogHasOrbWarning = _database->Get(OrbWarningTopicId) != nullptr;
        for (const auto& topic : _database->topics) {
            if (topic.id == ExcludedFromIndexTopicId || !HasShownTopic(topic.id)) continue;
            result.push_back(topic);
        }
    }
    if (!catalogHasOrbWarning && HasShownTopic(OrbWarningTopicId)) result.push_back(FallbackOrbWarningEntry());
    return result;
}

int HelpManager::PollNextCombatTopic(bool isPortalGoal, int fireS2Level, int iceS2Level, int deathS2Level,
                                     int unlockedSchoolsCount, bool hasAnyU1, bool hasAnyU2, bool hasAnyU3) {
    // Table order is priority: the first step that applies and is still unshown wins. With topics
    // 1 to 3 shown, iceS2Level 1 and two schools, this returns 4, then 5 once 4 is marked.
    const struct {
        int topic;
        bool condition;
    } order[] = {
        {1, true},
        {2, true},
        {3, true},
        {4, fireS2Level > 0 || iceS2Level > 0},
        {13, deathS2Level > 0},
        {5, unlockedSchoolsCount > 1},
        {6, hasAnyU1},
        {12, hasAnyU1},
        {7, hasAnyU2},
        {8, hasAnyU3},
        {10, isPortalGoal},
    };
    for (const auto& step : order)
        if (step.condition && !HasShownTopic(step.topic)) return step.topic;
    return 0;
}

int HelpManager::PollNextCombatTopic(bool isPortalGoal, IProgressService* progress) {
    if (progress == nullptr) return 0;
    // True if Fire, Ice or Death has this spell type above level 0; types 11, 12 and 13 feed
    // hasAnyU1, hasAnyU2 and hasAnyU3.
    auto hasUltimate = [&](int spellType) {
        return progress->GetSpellLevel(MagicSchool::Fire, spellType) > 0 ||
               progress->GetSpellLevel(MagicSchool::Ice, spellType) > 0 ||
               progress->GetSpellLevel(MagicSchool::Death, spellType) > 0;
    };
    return PollNextCombatTopic(isPortalGoal, progress->GetSpellLevel(MagicSchool::Fire, 2),
                               progress->GetSpellLevel(MagicSchool::Ice, 2),
                               progress->GetSpellLevel(MagicSchool::Death, 2),
                               progress->GetUnlockedActiveSchoolCount(), hasUltimate(11), hasUltimate(12),
                               hasUltimate(13));
}

int HelpManager::EvaluateCombatPollTick(int& tickCounter, bool isPortalGoal, IProgressService* progress) {
    ++tickCounter;
    // Both bounds are exclusive, so polling happens at ticks 41 to 149. Past the window the
    // counter still grows, and polling resumes only if the caller lowers it.
    if (progress == nullptr || tickCounter <= CombatPollStartTick || tickCounter >= CombatPollEndTick) return 0;
    const int topic = PollNextCombatTopic(isPortalGoal, progress);
    if (topic == 0) return 0;
    // Spaces topics out: from 25 the counter needs 16 more calls to reach 41. Marking precedes
    // publishing, so a handler that polls again sees this topic as shown.
    tickCounter = CombatPollResetTick;
    MarkTopicShown(topic);
    GameEventBus::Publish(HelpTopicRequestedEvent{topic});
    return topic;
}

int HelpManager::PollNextMapTopic(int heroLevel, int completedNormalCount) {
    if (heroLevel > 0 && !HasShownTopic(9)) return 9;
    if (completedNormalCount >= static_cast<int>(GameConstants::CampaignLevelIds.size()) &&
        !HasShownTopic(ExcludedFromIndexTopicId))
        return ExcludedFromIndexTopicId;
    return 0;
}

int HelpManager::PollNextSkillsTopic() { return HasShownTopic(14) ? 0 : 14; }

// Needs at least one orb and topics 1 to 3 shown. With the crucible untouched, wave 4 still gives
// 0 and wave 5 gives 15; a touch lifts the wave condition.
int HelpManager::PollOrbWarningTopic(int currentWave, bool touchedOrbCrucible, int playerOrbs) {
    if (playerOrbs < 1 || HasShownTopic(OrbWarningTopicId)) return 0;
    if (!HasShownTopic(1) || !HasShownTopic(2) || !HasShownTopic(3)) return 0;
    return touchedOrbCrucible || currentWave >= 5 ? OrbWarningTopicId : 0;
}

bool HelpManager::TryTriggerOrbWarningTopic(int currentWave, bool touchedOrbCrucible, int playerOrbs) {
    const int topic = PollOrbWarningTopic(currentWave, touchedOrbCrucible, playerOrbs);
    if (topic == 0) return false;
    MarkTopicShown(topic);
    GameEventBus::Publish(HelpTopicRequestedEvent{topic});
    return true;
}

DurePortraitMood HelpManager::GetPortraitMoodForTopic(int topicId) {
    switch (topicId) {
        case 2: case 10: case 12: case 15: return DurePortraitMood::Warn;
        case 9: case 11: return DurePortraitMood::Celebrate;
        default: return DurePortraitMood::Confident;
    }
}

}  // namespace gv
