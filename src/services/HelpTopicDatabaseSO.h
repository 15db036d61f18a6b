#pragma once
// Help topics: short tutorial pages, looked up by id.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Json.h"

namespace gv {

struct HelpTopicEntry {
    int id = 0;
    std::string topicKey;
    std::string descKey;
    std::string imgName;
    float imgSizeMultiplier = 1.0f;
    bool useBg = false;

    const std::string& TitleKey() const { return topicKey; }
    const std::string& ImageName() const { return imgName; }
};
GLV_JSON_RECORD(HelpTopicEntry, id, topicKey, descKey, imgName, imgSizeMultiplier, useBg)

// The file "RawData/help_topics".
struct HelpTopicDatabaseJson {
    std::vector<HelpTopicEntry> topics;
};
GLV_JSON_RECORD(HelpTopicDatabaseJson, topics)

class HelpTopicDatabaseSO {
public:
    std::vector<HelpTopicEntry> topics;

    // Null for an unknown id. Valid until the topic list next changes.
    const HelpTopicEntry* Get(int topicId);
    void RebuildLookup();

private:
    std::unique_ptr<std::unordered_map<int, size_t>> _lookup;
};

}  // namespace gv
