#pragma once
// Decides which help topic is due and keeps the shown ones in the profile.
#include <cstdint>

#include "core/IHelpTriggerService.h"
#include "services/HelpTopicDatabaseSO.h"

namespace gv {

class ISaveService;
class IProgressService;

enum class DurePortraitMood : int32_t { Confident = 0, Warn = 1, Celebrate = 2 };

class HelpManager final : public IHelpTriggerService {
public:
    static constexpr int CombatPollStartTick = 40;
    static constexpr int CombatPollEndTick = 150;
    static constexpr int CombatPollResetTick = 25;
    static constexpr int ExcludedFromIndexTopicId = 11;
    static constexpr int OrbWarningTopicId = 15;

    // Stands for topic 15 when the catalog has none.
    static const HelpTopicEntry& FallbackOrbWarningEntry();

    // Both may be null.
    HelpManager(HelpTopicDatabaseSO* database, ISaveService* saveService);

    bool HasShownTopic(int topicId) override;
    void MarkTopicShown(int topicId) override;
    const HelpTopicEntry* GetTopic(int topicId) override;
    std::vector<HelpTopicEntry> GetAllBrowsableTopics() override;
    int PollNextCombatTopic(bool isPortalGoal, int fireS2Level, int iceS2Level, int deathS2Level,
                            int unlockedSchoolsCount, bool hasAnyU1, bool hasAnyU2, bool hasAnyU3) override;
    int PollNextMapTopic(int heroLevel, int completedNormalCount) override;
    int PollNextSkillsTopic() override;

    // The same decision with the values read from the player's progress; 0 without one.
    int PollNextCombatTopic(bool isPortalGoal, IProgressService* progress);
    // For a caller that keeps its own tick counter: polls inside the
    // counter's window, marks and announces what comes out.
    int EvaluateCombatPollTick(int& tickCounter, bool isPortalGoal, IProgressService* progress);
    int PollOrbWarningTopic(int currentWave, bool touchedOrbCrucible, int playerOrbs);
    bool TryTriggerOrbWarningTopic(int currentWave, bool touchedOrbCrucible, int playerOrbs);

    static DurePortraitMood GetPortraitMoodForTopic(int topicId);

private:
    HelpTopicDatabaseSO* _database;
    ISaveService* _saveService;
};

}  // namespace gv
