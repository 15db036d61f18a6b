/*
 * Looks up and updates challenge results by a linear search over the stored list, which keeps one
 * record per id as long as additions go through SetChallengeRecord.
 */
#include "core/GlobalSettingsData.h"

#include <algorithm>

namespace gv {

ChallengeRankRecord* GlobalSettingsData::GetChallengeRecord(std::string_view levelId) {
    if (levelId.empty()) return nullptr;
    for (auto& record : challengeBestScores)
        if (record.levelId == levelId) return &record;
    return nullptr;
}

const ChallengeRankRecord* GlobalSettingsData::GetChallengeRecord(std::string_view levelId) const {
    return const_cast<GlobalSettingsData*>(this)->GetChallengeRecord(levelId);
}

void GlobalSettingsData::SetChallengeRecord(std::string_view levelId, int32_t bestWave, int32_t rank) {
    if (levelId.empty()) return;
    if (auto* existing = GetChallengeRecord(levelId)) {
        // With 12 stored, a result of 9 leaves 12.
        existing->bestWave = std::max(existing->bestWave, bestWave);
        existing->rankType = rank;
        return;
    }
    // May reallocate the vector, so pointers from GetChallengeRecord must not be kept across this
    // call.
    challengeBestScores.push_back({std::string(levelId), bestWave, rank});
}

}  // namespace gv
