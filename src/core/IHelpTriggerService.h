#pragma once
// Which tutorial topic is due, and which were already shown to the player.
#include <vector>

namespace gv {

struct HelpTopicEntry;

class IHelpTriggerService {
public:
    virtual ~IHelpTriggerService() = default;

    virtual bool HasShownTopic(int topicId) = 0;
    virtual void MarkTopicShown(int topicId) = 0;
    // Null for an unknown id.
    virtual const HelpTopicEntry* GetTopic(int topicId) = 0;
    // Shown topics in catalog order, topic 11 left out.
    virtual std::vector<HelpTopicEntry> GetAllBrowsableTopics() = 0;
    // The first topic due in battle, or 0.
    virtual int PollNextCombatTopic(bool isPortalGoal, int fireS2Level, int iceS2Level, int deathS2Level,
                                    int unlockedSchoolsCount, bool hasAnyU1, bool hasAnyU2, bool hasAnyU3) = 0;
    virtual int PollNextMapTopic(int heroLevel, int completedNormalCount) = 0;
    virtual int PollNextSkillsTopic() = 0;
};

}  // namespace gv
