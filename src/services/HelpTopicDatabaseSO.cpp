/*
 * Finds help topics by id through a lazily built map of list positions; a later duplicate id wins,
 * and a differing entry count makes Get rebuild the map.
 */
#include "services/HelpTopicDatabaseSO.h"

namespace gv {

void HelpTopicDatabaseSO::RebuildLookup() {
    auto lookup = std::make_unique<std::unordered_map<int, size_t>>(topics.size());
    for (size_t i = 0; i < topics.size(); ++i) (*lookup)[topics[i].id] = i;
    _lookup = std::move(lookup);
}

const HelpTopicEntry* HelpTopicDatabaseSO::Get(int topicId) {
    if (!_lookup || _lookup->size() != topics.size()) RebuildLookup();
    auto it = _lookup->find(topicId);
    if (it == _lookup->end() || it->second >= topics.size()) return nullptr;
    return &topics[it->second];
}

}  // namespace gv
